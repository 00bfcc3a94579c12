/*
 * Draws outlines as debug lines and answers point tests for the sandbox's shapes. Body reads
 * fixtures straight from Box2D and moves them into the world with the body's transform, so it
 * shows the real collision shape. Band and InBand build the same rectangle around a segment, one
 * to draw it and one to test it. Nothing is stored between calls.
 */
#include "game/sandbox/SketchOutline.h"

#include "engine/graphics/DebugLines.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

using Engine::Color;
using Engine::DebugLines;
using Engine::Vec2;

// A null body draws nothing, so callers may pass emptied slots. Fixtures that are neither polygons
// nor circles are passed over.
void SketchOutline::Body(const b2Body* body, Color color)
{
    if (!body)
        return;
    const b2Transform& xf = body->GetTransform();
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    {
        if (f->GetType() == b2Shape::e_polygon)
        {
            const auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
            for (int32 k = 0; k < polygon->m_count; ++k)
            {
                const b2Vec2 a = b2Mul(xf, polygon->m_vertices[k]);
                // The modulo joins the last vertex back to the first: with four vertices, k = 3
                // ends at vertex 0.
                const b2Vec2 b = b2Mul(xf, polygon->m_vertices[(k + 1) % polygon->m_count]);
                DebugLines::Add({a.x, a.y}, {b.x, b.y}, color);
            }
        }
        else if (f->GetType() == b2Shape::e_circle)
        {
            const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
            const b2Vec2 c = b2Mul(xf, circle->m_p);
            const float r = circle->m_radius;
            constexpr int Segments = 30;
            for (int k = 0; k < Segments; ++k)
            {
                // Both ends are computed from the index, so rounding does not build up around the
                // circle and neighbouring lines meet.
                const double a0 = 2.0 * M_PI * k / Segments;
                const double a1 = 2.0 * M_PI * (k + 1) / Segments;
                DebugLines::Add(
                    {c.x + r * static_cast<float>(std::cos(a0)), c.y + r * static_cast<float>(std::sin(a0))},
                    {c.x + r * static_cast<float>(std::cos(a1)), c.y + r * static_cast<float>(std::sin(a1))},
                    color);
            }
        }
    }
}

void SketchOutline::Band(Vec2 a, Vec2 b, float halfWidth, Color color)
{
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Without a length there is no direction, and the division below would be by zero. The negated
    // test also stops NaN.
    if (!(length > 0.0f))
        return;
    const Vec2 n{-d.y / length * halfWidth, d.x / length * halfWidth};
    const Vec2 c[4] = {a + n, b + n, b - n, a - n};
    for (int k = 0; k < 4; ++k)
        DebugLines::Add(c[k], c[(k + 1) % 4], color);
}

void SketchOutline::Square(Vec2 centre, float side, Color color)
{
    const float h = side / 2.0f;
    const Vec2 c[4] = {{centre.x - h, centre.y - h},
                       {centre.x + h, centre.y - h},
                       {centre.x + h, centre.y + h},
                       {centre.x - h, centre.y + h}};
    for (int k = 0; k < 4; ++k)
        DebugLines::Add(c[k], c[(k + 1) % 4], color);
}

bool SketchOutline::InBand(Vec2 p, Vec2 a, Vec2 b, float halfWidth)
{
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > 0.0f))
        return false;
    const Vec2 u{d.x / length, d.y / length};
    const Vec2 r = p - a;
    // along is the distance from a in the segment's direction, across the distance to its side.
    // For a (0, 0), b (4, 0) and half width 0.1, the point (2, 0.05) gives 2 and 0.05 and is
    // inside; (4.05, 0) is not, because the ends are flat. A NaN coordinate fails the comparisons.
    const float along = r.x * u.x + r.y * u.y;
    const float across = -r.x * u.y + r.y * u.x;
    return along >= 0.0f && along <= length && std::fabs(across) <= halfWidth;
}

Vec2 SketchOutline::ToBodyFrame(const b2Body* body, Vec2 world)
{
    // The body is used unchecked, so callers test for null first.
    const b2Vec2 q = body->GetLocalPoint(b2Vec2(world.x, world.y));
    return {q.x, q.y};
}

bool SketchOutline::IsFinite(Vec2 p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace Game
