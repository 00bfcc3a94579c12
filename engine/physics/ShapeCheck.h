#pragma once
#include "engine/core/Vec2.h"

#include <box2d/box2d.h>

#include <cstddef>
#include <string>

namespace Engine
{

/// Builds Box2D shapes only from numbers Box2D can take. Box2D asserts (and in release builds
/// misbehaves) on polygons with fewer than 3 or more than 8 vertices, repeated or collinear points,
/// slivers without area, and on non-finite or absurdly large numbers; every shape the engine hands
/// to Box2D goes through here first. Each Make* returns false and says why in `problem` when the
/// input cannot become the shape; the caller decides between a fallback and skipping the entry.
class ShapeCheck
{
  public:
    /// Largest coordinate, size or radius accepted, in world units.
    static constexpr float MaxCoordinate = 1.0e5f;
    /// Smallest box side Box2D handles well; smaller positive sides are raised to it.
    static constexpr float MinBoxSide = 0.01f;
    /// Smallest polygon area accepted (Box2D needs a clearly positive area for mass and centroid).
    static constexpr float MinArea = b2_linearSlop * b2_linearSlop;
    static constexpr float MaxDensity = 1.0e6f;

    static bool IsUsable(float value);
    static bool IsUsable(Vec2 value) { return IsUsable(value.x) && IsUsable(value.y); }

    /// A box of full size `size` centred at `center` and rotated by `angle` radians (body-local).
    /// Non-positive sides must have been replaced by the caller; tiny positive sides are raised.
    static bool MakeBox(Vec2 center, Vec2 size, float angle, b2PolygonShape& out, std::string& problem);
    /// A convex polygon from the hull of the points (at most b2_maxPolygonVertices are given).
    static bool MakePolygon(const Vec2* points, size_t count, b2PolygonShape& out, std::string& problem);
    static bool MakeCircle(Vec2 center, float radius, b2CircleShape& out, std::string& problem);
    /// True when an existing shape (from any source) is safe to attach to a body.
    static bool IsShapeUsable(const b2Shape& shape, std::string& problem);
    /// Makes density, friction and restitution finite and non-negative; false when something had to change.
    static bool SanitizeMaterial(b2FixtureDef& def, std::string& problem);
};

} // namespace Engine
