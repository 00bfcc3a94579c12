#pragma once

#include "Canvas.h"
#include "Shape.h"

#include <vector>

namespace Artgen
{

// Draws vector shapes described in a local frame (y up, uniform scale, origin anywhere on the canvas)
// onto a canvas it does not own; filled shapes get an optional ink outline of fixed local width.
class Painter
{
  public:
    Painter(Canvas& canvas, Vec2 originPixels, double pixelsPerUnit);

    void SetOutline(Color colour, double width)
    {
        outlineColour = colour;
        outlineWidth = width;
    }

    Vec2 ToPixels(Vec2 local) const { return {origin.x + local.x * scale, origin.y - local.y * scale}; }
    double ToPixels(double length) const { return length * scale; }

    // Shapes in local units.
    Shape Circle(Vec2 centre, double radius) const;
    Shape Ellipse(Vec2 centre, Vec2 radii, double angle) const;
    Shape Capsule(Vec2 a, Vec2 b, double radius) const;
    Shape Tapered(Vec2 a, Vec2 b, double ra, double rb) const;
    Shape Box(Vec2 centre, Vec2 half, double angle, double corner) const;
    Shape Polygon(const std::vector<Vec2>& points) const;
    Shape Polyline(const std::vector<Vec2>& points, double radius) const;
    // Pointed leaf along a-b with the given half width at its widest point.
    Shape Feather(Vec2 a, Vec2 b, double halfWidth) const;

    // Outline (when set) then fill.
    void Paint(const Shape& shape, Color fill);
    void PaintFlat(const Shape& shape, Color fill, double softness = 1.0);
    // Fill of the part of inner that lies within base, without outline: shading and markings.
    void PaintClipped(const Shape& base, const Shape& inner, Color fill);

    Canvas& Target() { return canvas; }

  private:
    Canvas& canvas;
    Vec2 origin;
    double scale;
    Color outlineColour{};
    double outlineWidth = 0.0;
};

} // namespace Artgen
