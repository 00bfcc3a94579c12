#pragma once

#include "Color.h"
#include "Vec2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Artgen
{

// Area of a canvas in pixel coordinates (x right, y down; pixel (i, j) covers [i, i+1) x [j, j+1)).
struct Rect
{
    double x0 = -1e9;
    double y0 = -1e9;
    double x1 = 1e9;
    double y1 = 1e9;

    static Rect Around(Vec2 centre, double radius)
    {
        return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
    }
};

// An image of straight-alpha colours being drawn, owned by value; starts filled with one colour.
class Canvas
{
  public:
    Canvas(int width, int height, Color fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    Color Get(int x, int y) const { return pixels[Index(x, y)]; }
    void Set(int x, int y, Color c) { pixels[Index(x, y)] = c; }

    // Draws paint(p) over every pixel near bounds, its alpha scaled by how much of the pixel the shape
    // covers. shape(p) is a signed distance in pixels; softness widens the anti-aliased edge (1 = one pixel).
    template <class Shape, class Paint>
    void Fill(Rect bounds, Shape&& shape, Paint&& paint, double softness = 1.0)
    {
        const int xs = std::max(0, static_cast<int>(std::floor(bounds.x0 - softness - 1.0)));
        const int ys = std::max(0, static_cast<int>(std::floor(bounds.y0 - softness - 1.0)));
        const int xe = std::min(width, static_cast<int>(std::ceil(bounds.x1 + softness + 1.0)));
        const int ye = std::min(height, static_cast<int>(std::ceil(bounds.y1 + softness + 1.0)));
        for (int y = ys; y < ye; ++y)
        {
            for (int x = xs; x < xe; ++x)
            {
                const Vec2 p{x + 0.5, y + 0.5};
                const double coverage = Saturate(0.5 - shape(p) / softness);
                if (coverage <= 0.0)
                {
                    continue;
                }
                Color c = paint(p);
                c.a *= coverage;
                Color& dst = pixels[Index(x, y)];
                dst = Over(dst, c);
            }
        }
    }

    // Flat-colour convenience over the whole canvas.
    template <class Shape> void Fill(Shape&& shape, Color colour, double softness = 1.0)
    {
        Fill(
            Rect{}, shape, [colour](Vec2) { return colour; }, softness);
    }

    // Replaces every pixel by f(pixel centre, current colour).
    template <class F> void Shade(F&& f)
    {
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                Color& c = pixels[Index(x, y)];
                c = f(Vec2{x + 0.5, y + 0.5}, c);
            }
        }
    }

    // Composites src, its alpha scaled by opacity, over this canvas with its top-left corner at (left, top).
    void Draw(const Canvas& src, int left, int top, double opacity = 1.0);
    // Copies src verbatim (alpha included) with its top-left corner at (left, top).
    void Copy(const Canvas& src, int left, int top);
    // Rows from the top, 4 bytes per pixel, each channel rounded to 8 bits.
    std::vector<std::uint8_t> ToRgba8() const;

  private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }

    int width;
    int height;
    std::vector<Color> pixels;
};

} // namespace Artgen
