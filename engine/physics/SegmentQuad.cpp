/*
 * Turns a segment and a half width into four band corners relative to an origin, then leaves it to
 * ShapeCheck to decide whether Box2D can take them.
 */
#include "engine/physics/SegmentQuad.h"

#include "engine/physics/ShapeCheck.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Engine
{

bool SegmentQuad::Corners(Vec2 a, Vec2 b, float halfWidth, Vec2 origin, Vec2 (&corners)[4])
{
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Negating the comparison also catches a NaN length, which fails any >= test.
    if (!(length >= MinLength) || !std::isfinite(length))
        return false;
    // From (0,0) to (2,0) with half width 1 the offset is (0,1).
    const Vec2 offset = Vec2{-d.y / length, d.x / length} * halfWidth;
    corners[0] = a + offset - origin;
    corners[1] = a - offset - origin;
    corners[2] = b - offset - origin;
    corners[3] = b + offset - origin;
    return true;
}

bool SegmentQuad::MakePolygon(Vec2 a, Vec2 b, float halfWidth, Vec2 origin, b2PolygonShape& out,
                              std::string& problem)
{
    Vec2 corners[4];
    if (!Corners(a, b, halfWidth, origin, corners))
    {
        problem = "segment without length";
        return false;
    }
    return ShapeCheck::MakePolygon(corners, 4, out, problem);
}

} // namespace Engine
