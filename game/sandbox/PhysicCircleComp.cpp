/*
 * Turns an ellipse's width and height into one dynamic Box2D body. Build samples the rim and spans
 * quads between opposite arcs, because one Box2D polygon holds at most eight vertices by default.
 * Build also stores the size, which IsUnder and FillQuads read later, so the hover test and the
 * painted face follow the true ellipse rather than its bands.
 */
#include "game/sandbox/PhysicCircleComp.h"

#include "engine/core/Console.h"
#include "engine/objects/CreatorTable.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/ShapeCheck.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchedBody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PhysicCircleComp, Engine::PhysicsManager);

using Engine::Console;
using Engine::Vec2;

PhysicCircleComp::PhysicCircleComp() : SketchedPiece(SketchOutline::Red) {}

std::vector<Vec2> PhysicCircleComp::Rim(Vec2 ellipseSize)
{
    // The angle comes from the step's index: a running float sum would decide the point count by
    // its rounding, which differs between compilers and optimisation levels.
    std::vector<Vec2> rim;
    rim.reserve(RingSteps + 1);
    for (int k = 0; k <= RingSteps; ++k)
    {
        const double theta = 2.0 * M_PI * k / RingSteps;
        rim.push_back({ellipseSize.x / 2.0f * static_cast<float>(std::cos(theta)),
                       ellipseSize.y / 2.0f * static_cast<float>(std::sin(theta))});
    }
    return rim;
}

bool PhysicCircleComp::Build(Vec2 centre, Vec2 ellipseSize, float angle)
{
    SketchedBody::Destroy(body);
    if (!UsablePose("PhysicCircleComp", "ellipse", centre, ellipseSize, angle))
        return false;
    size = ellipseSize;
    body = SketchedBody::Create(*this, b2_dynamicBody, centre, angle);
    if (!body)
        return Refuse();
    const std::vector<Vec2> rim = Rim(size);
    // With 31 rim points m is 15, so k runs from 0 to 14 and the highest index read is 14 + 15 + 1
    // = 30, the closing point. Band 0 joins points 0, 1, 15 and 16, a strip through the centre.
    const size_t m = rim.size() / 2;
    for (size_t k = 0; k < m; ++k)
    {
        const Vec2 quad[4] = {rim[k], rim[k + 1], rim[m + k], rim[m + k + 1]};
        b2PolygonShape shape;
        std::string problem;
        if (Engine::ShapeCheck::MakePolygon(quad, 4, shape, problem))
            SketchedBody::AddPolygon(body, shape);
        else
            Console::Out() << "PhysicCircleComp: band " << k << " skipped: " << problem << '\n';
    }
    // A skipped band leaves the others in place; the ellipse is refused only when no band gave a
    // fixture.
    if (!body->GetFixtureList())
    {
        Console::Out() << "PhysicCircleComp: the ellipse is too thin for any fixture: no ellipse\n";
        return Refuse();
    }
    return true;
}

bool PhysicCircleComp::IsUnder(Vec2 world) const
{
    if (!body)
        return false;
    const Vec2 q = SketchOutline::ToBodyFrame(body, world);
    // For size (4, 2) the body-frame point (1, 0.5) gives u = v = 0.5, and 0.25 + 0.25 <= 1 puts
    // it inside. The rim itself counts as inside.
    const float u = q.x / (size.x / 2.0f);
    const float v = q.y / (size.y / 2.0f);
    return u * u + v * v <= 1.0f;
}

} // namespace Game

namespace Game
{

void PhysicCircleComp::FillQuads(std::vector<SketchFill::Quad>& out) const
{
    out.push_back({{0.0f, 0.0f}, size, 0.0f, SketchFill::EllipseTexture});
}

} // namespace Game
