/*
 * Makes a drawn path solid: Build creates one body at the first point and adds a thin quad for
 * each segment that has a usable shape. The points stay stored as world positions from the time of
 * drawing and are not updated as the body moves. IsUnder and FillQuads therefore subtract the
 * first point to get body-frame positions, which works because the body is created with angle
 * zero.
 */
#include "game/sandbox/PhysicLineComp.h"

#include "engine/core/Console.h"
#include "engine/objects/CreatorTable.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/SegmentQuad.h"
#include "engine/physics/ShapeCheck.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchedBody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PhysicLineComp, Engine::PhysicsManager);

using Engine::Console;
using Engine::Vec2;

PhysicLineComp::PhysicLineComp() : SketchedPiece(SketchOutline::Blue) {}

bool PhysicLineComp::Build(const std::vector<Vec2>& worldPoints)
{
    SketchedBody::Destroy(body);
    bool usable = worldPoints.size() >= 2;
    for (const Vec2& p : worldPoints)
        usable = usable && Engine::ShapeCheck::IsUsable(p);
    if (!usable)
        Console::Out() << "PhysicLineComp: a line needs two or more finite points: no line\n";
    // The size test comes first, so the two elements exist when they are compared. Equal first
    // points destroy the owner without a message.
    if (!usable || worldPoints[0] == worldPoints[1])
    {
        SketchedBody::DestroyOwner(*this);
        return false;
    }
    points = worldPoints;
    const Vec2 origin = points.front();
    body = SketchedBody::Create(*this, b2_dynamicBody, origin, 0.0f);
    if (!body)
        return Refuse();
    // Counts down without letting the unsigned index wrap inside the loop: four points start i at
    // 3, and the body sees 2, 1 and 0.
    for (size_t i = points.size() - 1; i-- > 0;)
    {
        // The band is built in the body's frame, from the points taken relative to the first one.
        const Vec2 a = points[i] - origin;
        const Vec2 b = points[i + 1] - origin;
        b2PolygonShape shape;
        std::string problem;
        if (!Engine::SegmentQuad::MakePolygon(a, b, HalfWidth, {0.0f, 0.0f}, shape, problem))
        {
            // Repeated points further along the path have no length and are passed over silently;
            // other failures are reported.
            if (!(a == b))
                Console::Out() << "PhysicLineComp: segment " << i << " skipped: " << problem << '\n';
            continue;
        }
        SketchedBody::AddPolygon(body, shape);
    }
    if (!body->GetFixtureList())
    {
        Console::Out() << "PhysicLineComp: no segment could become a fixture: no line\n";
        return Refuse();
    }
    return true;
}

bool PhysicLineComp::IsUnder(Vec2 world) const
{
    if (!body || points.empty())
        return false;
    // Moving the mouse into the body's frame once lets the stored points serve however the body
    // has moved or turned.
    const Vec2 q = SketchOutline::ToBodyFrame(body, world);
    const Vec2 origin = points.front();
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (SketchOutline::InBand(q, points[i] - origin, points[i + 1] - origin, HoverHalfWidth))
            return true;
    return false;
}

} // namespace Game

namespace Game
{

void PhysicLineComp::FillQuads(std::vector<SketchFill::Quad>& out) const
{
    // One band per segment, as long as the segment plus the line's width so that the bands overlap
    // at the corners of the path.
    if (points.empty())
        return;
    const Vec2 origin = points.front();
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const Vec2 d = points[i + 1] - points[i];
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Written as a negation so that a NaN length is skipped as well as zero.
        if (!(length > 0.0f))
            continue;
        const Vec2 middle{(points[i].x + points[i + 1].x) * 0.5f - origin.x,
                          (points[i].y + points[i + 1].y) * 0.5f - origin.y};
        // A segment from (0, 0) to (3, 4) at the start of the path has length 5, so its quad is
        // 5.1 by 0.1, centred on (1.5, 2) and turned by atan2(4, 3), about 0.93 radians.
        out.push_back({middle,
                       {length + 2.0f * HalfWidth, 2.0f * HalfWidth},
                       std::atan2(d.y, d.x),
                       SketchFill::LineTexture});
    }
}

} // namespace Game
