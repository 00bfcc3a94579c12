/*
 * Checks numbers and existing shapes against limits Box2D can take, and fills an output shape only
 * once its checks pass. Polygons take the longest path: near-duplicate points are welded, the rest
 * go through a convex hull, nearly collinear corners are stripped, and the area is tested before
 * Set is called. IsShapeUsable sends circles and polygons back through the same builders, so both
 * routes share one set of limits, while edges and chains are checked in place. No state is kept
 * between calls.
 */
#include "engine/physics/ShapeCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine
{

namespace
{
// Doubles keep the cross products of float coordinates precise enough for their sign to decide a
// turn.
struct Point
{
    double x;
    double y;
};

// Twice the signed area of triangle o, a, b: positive for a left turn. (0,0), (1,0), (0,1) gives
// 1.
double Cross(const Point& o, const Point& a, const Point& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double DistanceToLine(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Coinciding a and b define no line; returning 0 makes the caller treat p as collinear.
    if (length <= 0.0)
        return 0.0;
    return std::abs(Cross(a, b, p)) / length;
}

// Counter-clockwise convex hull without collinear points (Andrew's monotone chain, in doubles).
std::vector<Point> Hull(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Both chains are built in one array, and its doubled size leaves room for the start point
    // being added twice.
    std::vector<Point> hull(points.size() * 2);
    size_t k = 0;
    for (const Point& p : points)
    {
        // Using <= rather than < drops points lying straight on an edge as well as right turns.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0)
            --k;
        hull[k++] = p;
    }
    // The upper chain walks back from the second-last point. Setting lower to k + 1 keeps its pops
    // from eating into the finished lower chain. The input must not be empty, or size() - 1 wraps;
    // MakePolygon passes at least three points.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    // The walk back ends on the starting point, so the last entry repeats the first and is cut
    // off.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Shoelace sum, positive for counter-clockwise order. Hull returns that order, so the caller can
// compare the result with MinArea without taking its absolute value.
double Area(const std::vector<Point>& polygon)
{
    double twice = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}
} // namespace

bool ShapeCheck::IsUsable(float value)
{
    return std::isfinite(value) && std::abs(value) <= MaxCoordinate;
}

bool ShapeCheck::MakeBox(Vec2 center, Vec2 size, float angle, b2PolygonShape& out, std::string& problem)
{
    if (!IsUsable(center) || !IsUsable(size) || !std::isfinite(angle))
    {
        problem = "box with a non-finite or out-of-range offset, size or rotation";
        return false;
    }
    if (size.x <= 0.0f || size.y <= 0.0f)
    {
        problem = "box with a side that is not positive";
        return false;
    }
    // Only sides already known to be positive are raised, so zero still fails above. A side of
    // 0.004 becomes 0.01, and SetAsBox receives the half extent 0.005.
    const float hx = std::max(size.x, MinBoxSide) / 2.0f;
    const float hy = std::max(size.y, MinBoxSide) / 2.0f;
    out.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle);
    return true;
}

bool ShapeCheck::MakePolygon(const Vec2* points, size_t count, b2PolygonShape& out, std::string& problem)
{
    if (count < 3)
    {
        problem = "polygon with fewer than 3 vertices";
        return false;
    }
    // This bound also guarantees that the hull, which never has more points than the input, fits
    // the fixed vertices array below.
    if (count > static_cast<size_t>(b2_maxPolygonVertices))
    {
        problem = "polygon with more than 8 vertices";
        return false;
    }
    std::vector<Point> welded;
    double extent = 0.0;
    // Box2D welds points closer than half the linear slop; doing the same here means the hull
    // below is exactly what Box2D will see.
    const double weld = 0.5 * b2_linearSlop;
    for (size_t i = 0; i < count; ++i)
    {
        if (!IsUsable(points[i]))
        {
            problem = "polygon with a non-finite or out-of-range vertex";
            return false;
        }
        const Point p{points[i].x, points[i].y};
        extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
        // Each point is compared only with those already kept, so the first of a cluster stays and
        // later ones are dropped.
        const bool repeated =
            std::any_of(welded.begin(), welded.end(),
                        [&](const Point& q)
                        { return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < weld * weld; });
        if (!repeated)
            welded.push_back(p);
    }
    if (welded.size() < 3)
    {
        problem = "polygon whose vertices repeat (fewer than 3 distinct points)";
        return false;
    }
    std::vector<Point> hull = Hull(welded);
    // Drop vertices that float arithmetic far from the origin could see as collinear, so Box2D's
    // own hull keeps every vertex we keep.
    const double tolerance = std::max(weld, extent * 1.0e-6);
    for (bool removed = true; removed && hull.size() >= 3;)
    {
        removed = false;
        for (size_t i = 0; i < hull.size() && hull.size() >= 3; ++i)
        {
            const Point& prev = hull[(i + hull.size() - 1) % hull.size()];
            const Point& next = hull[(i + 1) % hull.size()];
            if (DistanceToLine(hull[i], prev, next) < tolerance)
            {
                hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                // Erasing invalidates prev and next and gives the neighbours new lines to be
                // measured against, so the scan starts over. Each restart has one vertex fewer,
                // which bounds the loop.
                break;
            }
        }
    }
    // A triangle flatter than the tolerance loses a corner in the loop above and ends up here with
    // two points.
    if (hull.size() < 3)
    {
        problem = "polygon whose vertices are collinear";
        return false;
    }
    if (Area(hull) < MinArea)
    {
        problem = "polygon without area";
        return false;
    }
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i)
        vertices[i].Set(static_cast<float>(hull[i].x), static_cast<float>(hull[i].y));
    out.Set(vertices, static_cast<int32>(hull.size()));
    return true;
}

bool ShapeCheck::MakeCircle(Vec2 center, float radius, b2CircleShape& out, std::string& problem)
{
    if (!IsUsable(center) || !IsUsable(radius))
    {
        problem = "circle with a non-finite or out-of-range offset or radius";
        return false;
    }
    // Unlike box sides, a tiny positive radius is not raised but kept as given.
    if (radius <= 0.0f)
    {
        problem = "circle with a radius that is not positive";
        return false;
    }
    out.m_p.Set(center.x, center.y);
    out.m_radius = radius;
    return true;
}

bool ShapeCheck::IsShapeUsable(const b2Shape& shape, std::string& problem)
{
    switch (shape.GetType())
    {
    case b2Shape::e_circle:
    {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        // The copy is thrown away; only the builder's verdict and its problem text are used.
        b2CircleShape copy;
        return MakeCircle({circle.m_p.x, circle.m_p.y}, circle.m_radius, copy, problem);
    }
    case b2Shape::e_polygon:
    {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        // The count must be checked before the loop, which would otherwise write past the end of
        // points.
        if (polygon.m_count < 3 || polygon.m_count > b2_maxPolygonVertices)
        {
            problem = "polygon with a vertex count Box2D cannot take";
            return false;
        }
        Vec2 points[b2_maxPolygonVertices];
        for (int32 i = 0; i < polygon.m_count; ++i)
            points[i] = {polygon.m_vertices[i].x, polygon.m_vertices[i].y};
        b2PolygonShape copy;
        return MakePolygon(points, static_cast<size_t>(polygon.m_count), copy, problem);
    }
    case b2Shape::e_edge:
    {
        const auto& edge = static_cast<const b2EdgeShape&>(shape);
        const Vec2 a{edge.m_vertex1.x, edge.m_vertex1.y};
        const Vec2 b{edge.m_vertex2.x, edge.m_vertex2.y};
        // Squared lengths are compared to avoid a root; a segment exactly as long as the slop is
        // refused too.
        if (!IsUsable(a) || !IsUsable(b) ||
            b2DistanceSquared(edge.m_vertex1, edge.m_vertex2) <= b2_linearSlop * b2_linearSlop)
        {
            problem = "segment of zero length or with out-of-range ends";
            return false;
        }
        return true;
    }
    case b2Shape::e_chain:
    {
        const auto& chain = static_cast<const b2ChainShape&>(shape);
        if (chain.m_count < 2)
        {
            problem = "chain with fewer than 2 points";
            return false;
        }
        for (int32 i = 0; i < chain.m_count; ++i)
        {
            // The first point has no predecessor, so i > 0 must be tested before reading index i -
            // 1.
            if (!IsUsable(Vec2{chain.m_vertices[i].x, chain.m_vertices[i].y}) ||
                (i > 0 && b2DistanceSquared(chain.m_vertices[i - 1], chain.m_vertices[i]) <=
                              b2_linearSlop * b2_linearSlop))
            {
                problem = "chain with a zero-length segment or an out-of-range point";
                return false;
            }
        }
        return true;
    }
    default:
        problem = "unknown shape type";
        return false;
    }
}

bool ShapeCheck::SanitizeMaterial(b2FixtureDef& def, std::string& problem)
{
    bool clean = true;
    auto fix = [&](float& value, float limit, const char* what)
    {
        if (std::isfinite(value) && value >= 0.0f && value <= limit)
            return;
        // Finite values above the limit are clamped to it, while negative, NaN and infinite ones
        // become 0: a density of 2000000 turns into 1000000, but infinity into 0.
        value = std::isfinite(value) && value > limit ? limit : 0.0f;
        // Text is appended, so several corrections form one list behind whatever the caller's
        // string already held.
        problem += problem.empty() ? "" : ", ";
        problem += what;
        clean = false;
    };
    fix(def.density, MaxDensity, "density out of range");
    fix(def.friction, MaxCoordinate, "friction out of range");
    fix(def.restitution, MaxCoordinate, "restitution out of range");
    return clean;
}

} // namespace Engine
