/*
 * Builds each symbol from a few capsules, circles, ellipses and line strips around the local
 * origin, then paints it in the fill colour and adds highlights clipped to its shape. Parts joined
 * with Union are painted as one shape; parts painted separately overlap in call order. Three
 * symbols share a slanted pair of axes, while the cross has its own two diagonals.
 */
#include "BrushGlyph.h"

#include <cmath>
#include <vector>

namespace Artgen
{

void DrawGlyph(Painter& pen, Glyph glyph, const GlyphInk& ink)
{
    pen.SetOutline(ink.outline, 3.5);
    const Vec2 along = Normalized(Vec2{1.0, 0.72});
    const Vec2 across{-along.y, along.x};
    switch (glyph)
    {
    case Glyph::Rigid:
    {
        const Vec2 a = along * -31.0;
        const Vec2 b = along * 31.0;
        const Shape bar = pen.Capsule(a, b, 8.5);
        pen.Paint(bar, ink.fill);
        pen.PaintClipped(bar, pen.Capsule(a + across * 3.5, b + across * 3.5, 2.6), ink.highlight);
        break;
    }
    case Glyph::Bouncy:
    {
        std::vector<Vec2> zig;
        constexpr int Teeth = 6;
        for (int i = 0; i <= Teeth; ++i)
        {
            const double t = -26.0 + 52.0 * i / Teeth;
            // The zigzag's ends stay on the axis at t = -26 and 26, inside the end circles, which
            // reach inwards from 31 to 23.5. Without this the wire would miss them.
            const double side = (i == 0 || i == Teeth) ? 0.0 : (i % 2 == 0 ? -1.0 : 1.0);
            zig.push_back(along * t + across * (13.0 * side));
        }
        const Shape spring = Union(pen.Polyline(zig, 4.6),
                                   Union(pen.Circle(along * -31.0, 7.5), pen.Circle(along * 31.0, 7.5)));
        pen.Paint(spring, ink.fill);
        pen.PaintClipped(spring, pen.Circle(along * -31.0 + across * 2.5, 3.0), ink.highlight);
        pen.PaintClipped(spring, pen.Circle(along * 31.0 + across * 2.5, 3.0), ink.highlight);
        break;
    }
    case Glyph::Chain:
    {
        const double angle = std::atan2(along.y, along.x);
        for (const double t : {-20.0, 20.0})
        {
            // Outline receives no pen, so the thickness is converted from local units to pixels
            // first.
            const Shape ring = Outline(pen.Ellipse(along * t, Vec2{19.0, 11.5}, angle), pen.ToPixels(4.2));
            pen.Paint(ring, ink.fill);
            pen.PaintClipped(ring, pen.Ellipse(along * t + across * 3.0, Vec2{17.0, 9.0}, angle),
                             ink.highlight);
        }
        // The middle link seen edge-on passes through the holes of both outer links.
        const Shape bar = pen.Capsule(along * -14.0, along * 14.0, 5.2);
        // Painted after both rings so that it covers them where they cross.
        pen.Paint(bar, ink.fill);
        pen.PaintClipped(bar, pen.Capsule(along * -12.0 + across * 2.2, along * 12.0 + across * 2.2, 1.6),
                         ink.highlight);
        break;
    }
    case Glyph::Cross:
    {
        const Vec2 d1 = Normalized(Vec2{1.0, 1.0}) * 25.0;
        const Vec2 d2 = Normalized(Vec2{1.0, -1.0}) * 25.0;
        const Shape cross = Union(pen.Capsule(-d1, d1, 8.0), pen.Capsule(-d2, d2, 8.0));
        pen.Paint(cross, ink.fill);
        pen.PaintClipped(cross, pen.Capsule(-d1 + Vec2{-2.5, 2.5}, d1 + Vec2{-2.5, 2.5}, 2.4), ink.highlight);
        break;
    }
    }
}

} // namespace Artgen
