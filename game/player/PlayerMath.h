#pragma once
#include <box2d/box2d.h>

#include <cmath>

/// Small arithmetic the parts of the character's controller share.
namespace Game::PlayerMath
{

constexpr float DegreesPerRadian = 57.2957763671875f;

/// a / b, or 0 when the divisor is zero or the quotient is not a number the body can take.
inline float Quotient(float a, float b)
{
    if (b == 0.0f)
        return 0.0f;
    const float q = a / b;
    return std::isfinite(q) ? q : 0.0f;
}

inline float Length(b2Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace Game::PlayerMath
