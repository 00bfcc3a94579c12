#pragma once

namespace Engine
{

/// A 2D placement: translation in world units, per-axis scale factors, rotation in radians
/// counter-clockwise.
struct Transform2D
{
    float translateX = 0.0f;
    float translateY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;

    bool operator==(const Transform2D&) const = default;
};

} // namespace Engine
