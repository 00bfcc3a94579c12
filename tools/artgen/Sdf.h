#pragma once

#include "Vec2.h"

#include <span>

// Signed distance functions: negative inside a shape, positive outside, in the units of the point given
// (pixels for every caller). Shapes are combined with min (union), max (intersection) and Subtract.
namespace Artgen::Sdf
{

double Circle(Vec2 p, Vec2 centre, double radius);
// Close approximation of the distance to an ellipse rotated by angle (radians) around its centre.
double Ellipse(Vec2 p, Vec2 centre, Vec2 radii, double angle);
// Capsule: every point within radius of the segment a-b.
double Segment(Vec2 p, Vec2 a, Vec2 b, double radius);
// Capsule whose radius goes from ra at a to rb at b.
double Tapered(Vec2 p, Vec2 a, Vec2 b, double ra, double rb);
// Rectangle with half extents half, rotated by angle, corners rounded by corner.
double Box(Vec2 p, Vec2 centre, Vec2 half, double angle, double corner);
double Polygon(Vec2 p, std::span<const Vec2> points);
double Polyline(Vec2 p, std::span<const Vec2> points, double radius);

inline double Subtract(double from, double cut)
{
    return from > -cut ? from : -cut;
}
inline double Shell(double d, double halfWidth)
{
    return (d < 0.0 ? -d : d) - halfWidth;
}

} // namespace Artgen::Sdf
