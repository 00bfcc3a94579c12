#pragma once
#include "engine/core/Vec2.h"

#include <string>

class b2PolygonShape;

namespace Engine
{

/// The band a segment from a to b sweeps at a half width h: the corners a + hn, a - hn, b - hn, b + hn,
/// each taken relative to `origin`, where n = (-d.y, d.x) / |d| is the unit normal of d = b - a. Drawn
/// lines, their bodies and the sandbox's lines are all made of these bands.
class SegmentQuad
{
  public:
    /// Segments shorter than this (or of no finite length) have no direction and give no band. Any
    /// segment shorter than half Box2D's linear slop welds to a sliver no polygon can be made of, so
    /// the threshold only keeps the division by the length away from zero.
    static constexpr float MinLength = 1.0e-5f;

    /// The four corners in the order above; false (corners untouched) for a segment without length.
    static bool Corners(Vec2 a, Vec2 b, float halfWidth, Vec2 origin, Vec2 (&corners)[4]);
    /// The band as a Box2D polygon, through the shape check; false with the reason in `problem` for a
    /// segment without length or a band Box2D could not take (too thin, out of range).
    static bool MakePolygon(Vec2 a, Vec2 b, float halfWidth, Vec2 origin, b2PolygonShape& out,
                            std::string& problem);
};

} // namespace Engine
