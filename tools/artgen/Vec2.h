/*
 * Gives the drawing code its plane geometry: a small vector type with componentwise operators, and
 * free functions for products, rotation, clamping and interpolation. Everything here is a pure
 * function of its arguments, and what needs no square root or trigonometry is constexpr.
 * SmoothStep builds on Saturate, which builds on Clamp.
 */
#pragma once

#include <cmath>

namespace Artgen
{

// A 2D point or vector in double precision; every drawing coordinate goes through it.
struct Vec2
{
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
};

constexpr double Pi = 3.14159265358979323846;
constexpr double Tau = 2.0 * Pi;

constexpr double Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
constexpr double Cross(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}
inline double Length(Vec2 a)
{
    return std::sqrt(Dot(a, a));
}
inline Vec2 Normalized(Vec2 a)
{
    const double l = Length(a);
    // A zero vector has no direction, so it comes back as zero instead of being divided by its
    // length.
    return l > 0.0 ? a / l : Vec2{};
}
inline Vec2 Rotated(Vec2 a, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
inline Vec2 FromAngle(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, double t)
{
    return a + (b - a) * t;
}

constexpr double Clamp(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr double Saturate(double v)
{
    return Clamp(v, 0.0, 1.0);
}
constexpr double Mix(double a, double b, double t)
{
    return a + (b - a) * t;
}
// Hermite ramp from 0 at e0 to 1 at e1 (either order).
constexpr double SmoothStep(double e0, double e1, double v)
{
    // With e0 = 1, e1 = 0 and v = 0.25, t is 0.75 and the result is 0.84375.
    const double t = Saturate((v - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

} // namespace Artgen
