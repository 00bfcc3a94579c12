#pragma once

#include "Canvas.h"
#include "Sdf.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace Artgen
{

// A region in pixel space: its signed distance function and a rectangle that contains it.
struct Shape
{
    std::function<double(Vec2)> distance;
    Rect bounds;

    double operator()(Vec2 p) const { return distance(p); }
};

inline Rect Merge(Rect a, Rect b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

inline Rect Inflate(Rect r, double d)
{
    return {r.x0 - d, r.y0 - d, r.x1 + d, r.y1 + d};
}

inline Shape Union(Shape a, Shape b)
{
    const Rect bounds = Merge(a.bounds, b.bounds);
    return {[a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); }, bounds};
}

inline Shape Intersect(Shape a, Shape b)
{
    const Rect bounds = a.bounds;
    return {[a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); }, bounds};
}

inline Shape Subtract(Shape from, Shape cut)
{
    const Rect bounds = from.bounds;
    return {[a = std::move(from), b = std::move(cut)](Vec2 p) { return Sdf::Subtract(a(p), b(p)); }, bounds};
}

// The shape grown outwards by d pixels (shrunk for negative d).
inline Shape Grow(Shape s, double d)
{
    const Rect bounds = Inflate(s.bounds, std::max(d, 0.0));
    return {[s = std::move(s), d](Vec2 p) { return s(p) - d; }, bounds};
}

// A band of half width w (pixels) centred on the shape's border.
inline Shape Outline(Shape s, double w)
{
    const Rect bounds = Inflate(s.bounds, w);
    return {[s = std::move(s), w](Vec2 p) { return Sdf::Shell(s(p), w); }, bounds};
}

} // namespace Artgen
