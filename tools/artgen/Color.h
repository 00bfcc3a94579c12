#pragma once

#include "Vec2.h"

#include <cstdint>

namespace Artgen
{

// Straight (not premultiplied) RGBA colour, each channel in [0, 1] in sRGB space.
struct Color
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;

    constexpr Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr Color Scaled(double k) const { return {r * k, g * k, b * k, a}; }
};

constexpr Color Hex(std::uint32_t rgb, double alpha = 1.0)
{
    return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0, static_cast<double>((rgb >> 8) & 0xFF) / 255.0,
            static_cast<double>(rgb & 0xFF) / 255.0, alpha};
}

constexpr Color Mix(Color a, Color b, double t)
{
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// Result of drawing src over dst with straight alpha.
constexpr Color Over(Color dst, Color src)
{
    const double a = src.a + dst.a * (1.0 - src.a);
    if (a <= 0.0)
    {
        return {src.r, src.g, src.b, 0.0};
    }
    const double wd = dst.a * (1.0 - src.a);
    return {(src.r * src.a + dst.r * wd) / a, (src.g * src.a + dst.g * wd) / a,
            (src.b * src.a + dst.b * wd) / a, a};
}

} // namespace Artgen
