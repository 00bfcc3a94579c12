/*
 * Computes the signed distances from which the drawing code builds its shapes. Rotated shapes turn
 * the point into their own frame instead of turning the shape, and the polyline reduces to circles
 * and capsules. Degenerate input such as an empty outline or a zero-length segment is caught
 * before it can reach a division or an index.
 */
#include "Sdf.h"

#include <algorithm>
#include <cmath>

namespace Artgen::Sdf
{

double Circle(Vec2 p, Vec2 centre, double radius)
{
    return Length(p - centre) - radius;
}

double Ellipse(Vec2 p, Vec2 centre, Vec2 radii, double angle)
{
    const Vec2 q = Rotated(p - centre, -angle);
    const double k0 = Length(q / radii);
    const double k1 = Length(q / (radii * radii));
    // At the centre both k0 and k1 vanish and the quotient is undefined; the nearest border point
    // there is one smaller radius away.
    if (k1 <= 1e-12)
    {
        return -std::min(radii.x, radii.y);
    }
    // k0 is 1 on the border, so the sign flips there. With radii (4, 2) and the point (6, 0), k0
    // is 1.5 and k1 is 0.375, giving 2.
    return k0 * (k0 - 1.0) / k1;
}

double Segment(Vec2 p, Vec2 a, Vec2 b, double radius)
{
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const double len2 = Dot(ba, ba);
    // Clamping keeps the nearest point between a and b; when they coincide, h is 0 and the result
    // is a circle.
    const double h = len2 > 0.0 ? Saturate(Dot(pa, ba) / len2) : 0.0;
    return Length(pa - ba * h) - radius;
}

double Tapered(Vec2 p, Vec2 a, Vec2 b, double ra, double rb)
{
    const Vec2 pb = b - a;
    const double h = Dot(pb, pb);
    const double diff = ra - rb;
    // The cone construction needs the segment to be longer than the radius difference.
    if (h <= diff * diff + 1e-9)
    {
        // One end circle contains the other here, so the larger one is the whole shape.
        return std::min(Circle(p, a, ra), Circle(p, b, rb));
    }
    const Vec2 pp = p - a;
    Vec2 q = Vec2{Dot(pp, Vec2{pb.y, -pb.x}), Dot(pp, pb)} / h;
    // The shape is symmetric about its axis, so one side is enough; q.y runs from 0 at a to 1 at
    // b.
    q.x = std::abs(q.x);
    const Vec2 c{std::sqrt(h - diff * diff), diff};
    const double k = Cross(c, q);
    const double m = Dot(c, q);
    const double n = Dot(q, q);
    // The sign of k tells whether the round end at a is nearest; beyond c.x it is the end at b,
    // and between them the slanted side.
    if (k < 0.0)
    {
        return std::sqrt(h * n) - ra;
    }
    if (k > c.x)
    {
        return std::sqrt(h * (n + 1.0 - 2.0 * q.y)) - rb;
    }
    return m - ra;
}

double Box(Vec2 p, Vec2 centre, Vec2 half, double angle, double corner)
{
    const Vec2 local = Rotated(p - centre, -angle);
    // The box is shrunk by the corner radius and the final subtraction grows it back, which rounds
    // the corners without changing the half extents.
    const Vec2 q{std::abs(local.x) - half.x + corner, std::abs(local.y) - half.y + corner};
    const Vec2 outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0) - corner;
}

double Polygon(Vec2 p, std::span<const Vec2> v)
{
    if (v.empty())
    {
        return 1e9;
    }
    // Distances stay squared until the return, so only one square root is needed.
    double d = Dot(p - v[0], p - v[0]);
    double sign = 1.0;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i)
    {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * Saturate(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        // Each edge crossed by a horizontal ray from p flips the sign, so an odd number of
        // crossings means inside, whichever way the outline winds.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
        {
            sign = -sign;
        }
    }
    return sign * std::sqrt(d);
}

double Polyline(Vec2 p, std::span<const Vec2> points, double radius)
{
    if (points.size() == 1)
    {
        return Circle(p, points[0], radius);
    }
    // Also the result for an empty list: far outside.
    double d = 1e9;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        d = std::min(d, Segment(p, points[i], points[i + 1], radius));
    }
    return d;
}

} // namespace Artgen::Sdf
