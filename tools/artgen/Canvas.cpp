/*
 * Allocates the pixel store, combines whole canvases and converts the result to bytes. Pixels lie
 * row by row from the top, so the export can walk the store in order.
 */
#include "Canvas.h"

#include <stdexcept>

namespace Artgen
{

Canvas::Canvas(int width, int height, Color fill) : width(width), height(height)
{
    // Checked before the casts below, where a negative size would become a huge unsigned one.
    if (width <= 0 || height <= 0)
    {
        throw std::invalid_argument("canvas size must be positive");
    }
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

// Source pixels that land outside are skipped, so the offsets may be negative: left = -10 drops
// the first ten columns.
void Canvas::Draw(const Canvas& src, int left, int top, double opacity)
{
    for (int y = 0; y < src.height; ++y)
    {
        for (int x = 0; x < src.width; ++x)
        {
            const int tx = left + x;
            const int ty = top + y;
            if (tx >= 0 && ty >= 0 && tx < width && ty < height)
            {
                Color& dst = pixels[Index(tx, ty)];
                Color s = src.Get(x, y);
                s.a *= opacity;
                dst = Over(dst, s);
            }
        }
    }
}

void Canvas::Copy(const Canvas& src, int left, int top)
{
    for (int y = 0; y < src.height; ++y)
    {
        for (int x = 0; x < src.width; ++x)
        {
            const int tx = left + x;
            const int ty = top + y;
            if (tx >= 0 && ty >= 0 && tx < width && ty < height)
            {
                pixels[Index(tx, ty)] = src.Get(x, y);
            }
        }
    }
}

std::vector<std::uint8_t> Canvas::ToRgba8() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    // Clamping comes first so that the result fits a byte; 0.5 gives 127.5, which rounds to 128.
    const auto quantise = [](double v)
    { return static_cast<std::uint8_t>(std::lround(Saturate(v) * 255.0)); };
    for (const Color& c : pixels)
    {
        bytes.push_back(quantise(c.r));
        bytes.push_back(quantise(c.g));
        bytes.push_back(quantise(c.b));
        bytes.push_back(quantise(c.a));
    }
    return bytes;
}

} // namespace Artgen
