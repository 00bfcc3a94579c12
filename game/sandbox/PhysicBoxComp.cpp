/*
 * Builds a rectangular body from a centre, size and angle, and answers hover and fill queries from
 * the stored size. The fixture sits unrotated at the body's origin, so the body alone carries the
 * pose.
 */
#include "game/sandbox/PhysicBoxComp.h"

#include "engine/core/Console.h"
#include "engine/objects/CreatorTable.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/ShapeCheck.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchedBody.h"

#include <cmath>
#include <string>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PhysicBoxComp, Engine::PhysicsManager);

using Engine::Console;
using Engine::Vec2;

PhysicBoxComp::PhysicBoxComp() : SketchedPiece(SketchOutline::Red) {}

bool PhysicBoxComp::Build(Vec2 centre, Vec2 boxSize, float angle, b2BodyType type)
{
    // Removing the previous body first lets a repeated Build replace it.
    SketchedBody::Destroy(body);
    if (!UsablePose("PhysicBoxComp", "box", centre, boxSize, angle))
        return false;
    b2PolygonShape shape;
    std::string problem;
    // The shape is checked before a body is created, so a bad size never leaves a body without a
    // fixture.
    if (!Engine::ShapeCheck::MakeBox({0.0f, 0.0f}, boxSize, 0.0f, shape, problem))
    {
        Console::Out() << "PhysicBoxComp: " << problem << ": no box\n";
        return Refuse();
    }
    size = boxSize;
    body = SketchedBody::Create(*this, type, centre, angle);
    if (!body || !SketchedBody::AddPolygon(body, shape))
        return Refuse();
    return true;
}

bool PhysicBoxComp::IsUnder(Vec2 world) const
{
    if (!body)
        return false;
    const Vec2 q = SketchOutline::ToBodyFrame(body, world);
    // Edges count as inside: with size (2, 1), local point (1, 0.5) hits and (1, 0.6) misses.
    return std::fabs(q.x) <= size.x / 2.0f && std::fabs(q.y) <= size.y / 2.0f;
}

} // namespace Game

namespace Game
{

void PhysicBoxComp::FillQuads(std::vector<SketchFill::Quad>& out) const
{
    out.push_back({{0.0f, 0.0f}, size, 0.0f, SketchFill::BoxTexture});
}

} // namespace Game
