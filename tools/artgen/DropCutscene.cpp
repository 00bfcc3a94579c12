#include "Feather.h"
#include "Image.h"
#include "Painter.h"
#include "Palette.h"
#include "Rng.h"
#include "Sheet.h"

#include <algorithm>
#include <cmath>

namespace Artgen
{

namespace
{

// The drop that opens the first level, in tall cells (the scene object is twice as high as wide):
// it falls the height of the cell, splashes, spreads into a glowing pool from which the character's
// feathers rise, and the pool evaporates. Three sheets, as the drop state plays them: frames 0-99 and
// 100-199 on 10 x 10 cells, 200-252 on 8 x 7.
constexpr int CellW = 64;
constexpr int CellH = 128;
const Palette::Hue Water = Palette::Bouncy;

Canvas Empty()
{
    return Canvas(CellW, CellH, Palette::Ink.WithAlpha(0.0));
}

// The pool on the ground: its half width and glow (0 to 1).
void Pool(Painter& pen, double halfWidth, double glow)
{
    if (halfWidth <= 0.5)
        return;
    pen.PaintFlat(pen.Ellipse({0.0, 5.0}, {halfWidth + 6.0, 5.0 + 2.0 * glow}, 0.0),
                  Water.glow.WithAlpha(0.35 * glow), 3.0);
    pen.SetOutline(Palette::Ink, 1.5);
    pen.Paint(pen.Ellipse({0.0, 4.0}, {halfWidth, 3.0}, 0.0), Water.base);
    pen.PaintFlat(pen.Ellipse({-halfWidth * 0.3, 5.0}, {halfWidth * 0.4, 1.0}, 0.0),
                  Water.pale.WithAlpha(0.8));
}

Canvas Falling(int i)
{
    Canvas canvas = Empty();
    Painter pen(canvas, {CellW / 2.0, CellH - 2.0}, 1.0);
    if (i < 85)
    {
        // Accelerating from the top of the cell to the ground, stretching as it goes.
        const double k = i / 84.0;
        const double y = Mix(CellH - 16.0, 9.0, k * k);
        const double stretch = 1.0 + 0.6 * k * k;
        const double wobble = 0.6 * std::sin(i * 0.7) * (1.0 - k);
        pen.PaintFlat(pen.Circle({0.0, y}, 11.0), Water.glow.WithAlpha(0.25), 4.0);
        pen.SetOutline(Palette::Ink, 1.6);
        const Shape drop =
            Union(pen.Circle({wobble, y}, 6.0), pen.Tapered({wobble, y}, {0.0, y + 9.0 * stretch}, 5.6, 0.6));
        pen.Paint(drop, Water.base);
        pen.PaintFlat(pen.Circle({wobble - 2.0, y + 2.0}, 1.6), Water.pale);
        Rng rng(0x5eed0100u + static_cast<uint32_t>(i));
        for (int j = 0; j < 3; ++j)
        {
            const Vec2 at{rng.Range(-4.0, 4.0), y + 12.0 * stretch + rng.Range(2.0, 18.0) * k};
            pen.PaintFlat(pen.Circle(at, rng.Range(0.6, 1.3)), Water.light.WithAlpha(0.7));
        }
        return canvas;
    }
    // The splash: the drop flattens and throws a crown of droplets.
    const double k = (i - 85) / 14.0;
    Pool(pen, 6.0 + 10.0 * k, 0.5 + 0.5 * k);
    for (int j = 0; j < 6; ++j)
    {
        const double a = Pi * (0.15 + 0.7 * j / 5.0);
        const double reach = 6.0 + 20.0 * k;
        const Vec2 at{std::cos(a) * reach * 0.8, 6.0 + std::sin(a) * reach * (1.0 - k * 0.7)};
        pen.SetOutline(Palette::Ink, 1.2);
        pen.Paint(pen.Circle(at, 2.2 * (1.0 - 0.6 * k)), Water.light);
    }
    return canvas;
}

Canvas Rising(int i)
{
    Canvas canvas = Empty();
    Painter pen(canvas, {CellW / 2.0, CellH - 2.0}, 1.0);
    const double spread = std::min(1.0, i / 30.0);
    Pool(pen, 16.0 + 8.0 * spread, 1.0 - 0.3 * std::max(0.0, (i - 50) / 49.0));
    if (i >= 20 && i < 60)
    {
        // Feathers swirl up out of the pool and settle where the character will stand.
        const double k = (i - 20) / 39.0;
        const Color vanes[] = {Palette::Plum, Palette::Rose, Palette::PlumLight, Palette::Mauve};
        const Color shades[] = {Hex(0x3a1f4f), Palette::Mauve, Palette::Plum, Palette::Plum};
        for (int j = 0; j < 6; ++j)
        {
            const double a = Tau * j / 6.0 + 5.0 * k;
            const double height = 8.0 + 40.0 * std::sin(Pi * k) * (0.6 + 0.1 * j);
            const Vec2 at{std::cos(a) * 14.0 * (1.0 - k), height};
            const Vec2 half = FromAngle(a * 0.5 + 1.0) * 6.0;
            pen.SetOutline(Palette::Ink, 1.2);
            DrawFeather(pen, at - half, at + half, 2.4, vanes[j % 4], shades[j % 4]);
        }
    }
    if (i >= 50)
    {
        // Sparkles over the pool while the character forms.
        Rng rng(0x5eed0200u + static_cast<uint32_t>(i));
        for (int j = 0; j < 5; ++j)
            pen.PaintFlat(pen.Circle({rng.Range(-20.0, 20.0), rng.Range(6.0, 50.0)}, rng.Range(0.8, 1.8)),
                          Water.pale.WithAlpha(rng.Range(0.4, 0.9)));
    }
    return canvas;
}

Canvas Evaporating(int i)
{
    Canvas canvas = Empty();
    if (i > 52)
        return canvas;
    Painter pen(canvas, {CellW / 2.0, CellH - 2.0}, 1.0);
    const double k = i / 52.0;
    Pool(pen, 24.0 * (1.0 - k), 0.7 * (1.0 - k));
    Rng rng(0x5eed0300u + static_cast<uint32_t>(i));
    for (int j = 0; j < 6; ++j)
    {
        const double rise = std::fmod(rng.Range(0.0, 1.0) + k * 2.0, 1.0);
        pen.PaintFlat(pen.Circle({rng.Range(-20.0, 20.0) * (1.0 - k), 8.0 + 90.0 * rise}, 1.4 * (1.0 - rise)),
                      Water.light.WithAlpha(0.8 * (1.0 - k)));
    }
    return canvas;
}

} // namespace

void AddDropCutscene(ImageList& out)
{
    out.push_back({"Animations/0_99.png", MakeSheet(10, 10, CellW, CellH, Falling)});
    out.push_back({"Animations/100_199.png", MakeSheet(10, 10, CellW, CellH, Rising)});
    out.push_back({"Animations/200_252.png", MakeSheet(8, 7, CellW, CellH, Evaporating)});
}

} // namespace Artgen
