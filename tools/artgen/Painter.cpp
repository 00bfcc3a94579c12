/*
 * Builds shapes from local units and paints them on a canvas. Each builder converts its points and
 * lengths to pixels at once and returns a distance function together with a bounding rectangle.
 * The functions hold copies of the converted values, so a later change to the painter does not
 * alter a finished shape. Painting hands both parts to the canvas, and the bounds must therefore
 * enclose the whole shape.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace Artgen
{

namespace
{

// An empty list leaves the rectangle inside out, with x0 far greater than x1.
Rect BoundsOf(const std::vector<Vec2>& points, double pad)
{
    Rect r{1e9, 1e9, -1e9, -1e9};
    for (const Vec2& p : points)
    {
        r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    }
    return Inflate(r, pad);
}

} // namespace

Painter::Painter(Canvas& canvas, Vec2 originPixels, double pixelsPerUnit)
    : canvas(canvas), origin(originPixels), scale(pixelsPerUnit)
{
}

Shape Painter::Circle(Vec2 centre, double radius) const
{
    const Vec2 c = ToPixels(centre);
    const double r = ToPixels(radius);
    return {[c, r](Vec2 p) { return Sdf::Circle(p, c, r); }, Rect::Around(c, r)};
}

Shape Painter::Ellipse(Vec2 centre, Vec2 radii, double angle) const
{
    const Vec2 c = ToPixels(centre);
    const Vec2 r = radii * scale;
    // Local y points up and pixel y down, so angles turn the other way.
    return {[c, r, angle](Vec2 p) { return Sdf::Ellipse(p, c, r, -angle); },
            Rect::Around(c, std::max(r.x, r.y))};
}

Shape Painter::Capsule(Vec2 a, Vec2 b, double radius) const
{
    const Vec2 pa = ToPixels(a);
    const Vec2 pb = ToPixels(b);
    const double r = ToPixels(radius);
    return {[pa, pb, r](Vec2 p) { return Sdf::Segment(p, pa, pb, r); }, BoundsOf({pa, pb}, r)};
}

Shape Painter::Tapered(Vec2 a, Vec2 b, double ra, double rb) const
{
    const Vec2 pa = ToPixels(a);
    const Vec2 pb = ToPixels(b);
    const double ka = ToPixels(ra);
    const double kb = ToPixels(rb);
    return {[pa, pb, ka, kb](Vec2 p) { return Sdf::Tapered(p, pa, pb, ka, kb); },
            BoundsOf({pa, pb}, std::max(ka, kb))};
}

Shape Painter::Box(Vec2 centre, Vec2 half, double angle, double corner) const
{
    const Vec2 c = ToPixels(centre);
    const Vec2 h = half * scale;
    const double k = ToPixels(corner);
    // Half the diagonal covers the box at every angle: half sizes 3 and 4 need 5.
    return {[c, h, angle, k](Vec2 p) { return Sdf::Box(p, c, h, -angle, k); }, Rect::Around(c, Length(h))};
}

Shape Painter::Polygon(const std::vector<Vec2>& points) const
{
    std::vector<Vec2> px;
    px.reserve(points.size());
    for (const Vec2& p : points)
    {
        px.push_back(ToPixels(p));
    }
    // Taken before px is moved into the function, which would leave nothing to measure.
    const Rect bounds = BoundsOf(px, 0.0);
    return {[px = std::move(px)](Vec2 p) { return Sdf::Polygon(p, px); }, bounds};
}

Shape Painter::Polyline(const std::vector<Vec2>& points, double radius) const
{
    std::vector<Vec2> px;
    px.reserve(points.size());
    for (const Vec2& p : points)
    {
        px.push_back(ToPixels(p));
    }
    const double r = ToPixels(radius);
    const Rect bounds = BoundsOf(px, r);
    return {[px = std::move(px), r](Vec2 p) { return Sdf::Polyline(p, px, r); }, bounds};
}

Shape Painter::Feather(Vec2 a, Vec2 b, double halfWidth) const
{
    // Intersection of two discs whose borders pass through both tips: a lens.
    const Vec2 pa = ToPixels(a);
    const Vec2 pb = ToPixels(b);
    const double half = Length(pb - pa) * 0.5;
    // The floor keeps the division below from hitting zero for a very thin feather.
    const double w = std::max(ToPixels(halfWidth), 0.01);
    // Chosen so that both circles pass through the tips. With half = 4 and w = 2 the radius is 5
    // and the centres lie 3 from the middle, a 3-4-5 triangle.
    const double radius = (half * half + w * w) / (2.0 * w);
    const Vec2 mid = (pa + pb) * 0.5;
    const Vec2 normal = Normalized(Vec2{-(pb - pa).y, (pb - pa).x});
    const Vec2 c1 = mid + normal * (radius - w);
    const Vec2 c2 = mid - normal * (radius - w);
    return {[c1, c2, radius](Vec2 p)
            { return std::max(Sdf::Circle(p, c1, radius), Sdf::Circle(p, c2, radius)); },
            BoundsOf({pa, pb}, w)};
}

void Painter::Paint(const Shape& shape, Color fill)
{
    if (outlineWidth > 0.0)
    {
        // The grown copy goes down first and the fill covers its inside, leaving a band
        // outlineWidth wide around the shape. A translucent fill lets the outline colour show
        // through.
        PaintFlat(Grow(shape, ToPixels(outlineWidth)), outlineColour);
    }
    PaintFlat(shape, fill);
}

void Painter::PaintFlat(const Shape& shape, Color fill, double softness)
{
    canvas.Fill(
        shape.bounds, shape, [fill](Vec2) { return fill; }, softness);
}

// Paints only the overlap, without an outline. The base itself is not painted here, so callers
// paint it first.
void Painter::PaintClipped(const Shape& base, const Shape& inner, Color fill)
{
    PaintFlat(Intersect(inner, base), fill);
}

} // namespace Artgen
