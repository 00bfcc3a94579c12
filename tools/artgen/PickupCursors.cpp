#include "BrushGlyph.h"
#include "Feather.h"
#include "Image.h"
#include "Painter.h"
#include "Palette.h"

#include <utility>
#include <vector>

namespace Artgen
{

namespace
{

constexpr int Size = 128;

// A four-pointed sparkle reaching `reach` local units from its centre.
Shape Sparkle(const Painter& pen, Vec2 at, double reach)
{
    std::vector<Vec2> star;
    for (int i = 0; i < 8; ++i)
    {
        const double r = i % 2 == 0 ? reach : reach * 0.22;
        star.push_back(at + FromAngle(Pi / 2.0 + Pi * i / 4.0) * r);
    }
    return pen.Polygon(star);
}

// A brush lying in the level, waiting to be collected: a glowing feather in the brush's hue (picking one up
// earns the character a feather) with the brush's symbol on a small badge at its quill.
Canvas DrawPickup(Glyph glyph, const Palette::Hue& hue)
{
    Canvas canvas(Size, Size, hue.glow.WithAlpha(0.0));
    const Vec2 centre{Size * 0.5, Size * 0.5};
    canvas.Shade(
        [&](Vec2 p, Color c)
        {
            const double r = Length(p - centre) / (Size * 0.5 - 1.0);
            const double glow = 0.55 * std::exp(-r * r * 3.0) * (1.0 - SmoothStep(0.75, 1.0, r));
            return Over(c, hue.glow.WithAlpha(glow));
        });
    Painter pen(canvas, centre, 1.0);
    pen.SetOutline(Palette::Ink, 2.6);
    DrawFeather(pen, {-30.0, -34.0}, {40.0, 50.0}, 19.0, hue.base, hue.dark);

    const Vec2 badge{-24.0, -26.0};
    pen.Paint(pen.Circle(badge, 19.0), Palette::Plum);
    pen.PaintFlat(Outline(pen.Circle(badge, 17.0), 1.6), hue.light);
    Painter small(canvas, pen.ToPixels(badge), 0.34);
    DrawGlyph(small, glyph, {hue.light, hue.pale, Palette::Ink});

    for (const auto& [at, reach] : {std::pair{Vec2{36.0, 6.0}, 9.0}, std::pair{Vec2{-40.0, 30.0}, 7.0},
                                    std::pair{Vec2{10.0, 50.0}, 5.5}})
    {
        pen.PaintFlat(Sparkle(pen, at, reach), Palette::White.WithAlpha(0.9));
    }
    return canvas;
}

} // namespace

// The brush pickups placed in levels, one per brush.
void AddPickupCursors(ImageList& out)
{
    out.push_back({"Textures/Cursor_rigid.png", DrawPickup(Glyph::Rigid, Palette::Rigid)});
    out.push_back({"Textures/Cursor_chain.png", DrawPickup(Glyph::Chain, Palette::Chain)});
    out.push_back({"Textures/Cursor_bouncy.png", DrawPickup(Glyph::Bouncy, Palette::Bouncy)});
}

} // namespace Artgen
