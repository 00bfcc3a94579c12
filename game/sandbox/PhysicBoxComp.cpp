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

PhysicBoxComp::~PhysicBoxComp()
{
    SketchedBody::Destroy(body);
}

void PhysicBoxComp::BodyGone(b2Body* gone)
{
    if (gone == body)
        body = nullptr;
}

bool PhysicBoxComp::Build(Vec2 centre, Vec2 boxSize, float angle, b2BodyType type)
{
    SketchedBody::Destroy(body);
    const bool sized = boxSize.x > 0.0f && boxSize.y > 0.0f && Engine::ShapeCheck::IsUsable(boxSize);
    if (!sized || !Engine::ShapeCheck::IsUsable(centre) || !std::isfinite(angle))
    {
        if (!(boxSize.x == 0.0f || boxSize.y == 0.0f))
            Console::Out() << "PhysicBoxComp: size (" << boxSize.x << ", " << boxSize.y
                           << ") or pose is not usable: no box\n";
        SketchedBody::DestroyOwner(*this);
        return false;
    }
    b2PolygonShape shape;
    std::string problem;
    if (!Engine::ShapeCheck::MakeBox({0.0f, 0.0f}, boxSize, 0.0f, shape, problem))
    {
        Console::Out() << "PhysicBoxComp: " << problem << ": no box\n";
        SketchedBody::DestroyOwner(*this);
        return false;
    }
    size = boxSize;
    body = SketchedBody::Create(*this, type, centre, angle);
    if (!body || !SketchedBody::AddPolygon(body, shape))
    {
        SketchedBody::Destroy(body);
        SketchedBody::DestroyOwner(*this);
        return false;
    }
    return true;
}

bool PhysicBoxComp::IsUnder(Vec2 world) const
{
    if (!body)
        return false;
    const Vec2 q = SketchOutline::ToBodyFrame(body, world);
    return std::fabs(q.x) <= size.x / 2.0f && std::fabs(q.y) <= size.y / 2.0f;
}

void PhysicBoxComp::DebugDraw(const Engine::Color& color)
{
    SketchOutline::Body(body, color);
}

void PhysicBoxComp::PostStep()
{
    if (!body)
        return;
    const bool hovered = IsUnder(SketchedBody::Mouse());
    if (visible)
        DebugDraw(hovered ? SketchOutline::Red : colour);
    if (hovered)
        SketchedBody::DeleteOnKey(*this, body);
}

} // namespace Game
