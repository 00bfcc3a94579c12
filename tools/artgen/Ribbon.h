#pragma once

#include "Canvas.h"
#include "Color.h"

#include <cmath>

// Helpers for textures laid along a stroke: u runs along the stroke (0 to 1 across the image width),
// v across it (0 and 1 are the two long edges, so every profile here is symmetric about v = 0.5).
namespace Artgen::Ribbon
{

// Distance in pixels from the pixel centre at row y to the ribbon's centre line.
inline double AcrossPixels(Vec2 p, const Canvas& canvas)
{
    return std::abs(p.y - canvas.Height() * 0.5);
}

// Coverage of a band of the given half width (pixels) around the centre line, anti-aliased over one pixel.
inline double Band(double across, double halfWidth)
{
    return Saturate(halfWidth - across + 0.5);
}

// 1 inside, falling to exactly 0 at the long edges: keeps glows from touching the border texels, which the
// engine's clamp-to-border sampling would turn into a black seam.
inline double EdgeFade(double across, double halfHeight)
{
    return 1.0 - SmoothStep(halfHeight * 0.78, halfHeight - 1.0, across);
}

inline double Gauss(double x, double sigma)
{
    return std::exp(-(x * x) / (sigma * sigma));
}

// A glow colour for additive drawing: colour scaled by intensity, alpha the intensity itself.
inline Color Additive(Color colour, double intensity)
{
    const double i = Saturate(intensity);
    return {colour.r * i, colour.g * i, colour.b * i, i};
}

} // namespace Artgen::Ribbon
