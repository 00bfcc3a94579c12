/*
 * Composes eight badges, four brushes in two states, by stacking a soft backing, a shaded disc,
 * two rings and the symbol on a clear canvas. Each layer is blended over the earlier ones, so the
 * call order decides what stays visible. The pen has scale 1 and its origin at the centre, so
 * sizes given to it match those in the direct pixel fills.
 */
#include "BrushGlyph.h"
#include "Image.h"
#include "Painter.h"
#include "Palette.h"

#include <string>

namespace Artgen
{

namespace
{

constexpr int IconSize = 128;

Canvas DrawIcon(Glyph glyph, const Palette::Hue& hue, bool pressed)
{
    Canvas canvas(IconSize, IconSize, Palette::Ink.WithAlpha(0.0));
    const Vec2 centre{IconSize * 0.5, IconSize * 0.5};
    Painter pen(canvas, centre, 1.0);
    const bool cross = glyph == Glyph::Cross;

    if (pressed)
    {
        canvas.Fill(
            Rect{}, [&](Vec2 p) { return Sdf::Circle(p, centre, 50.0); },
            [&](Vec2 p)
            {
                const double d = Length(p - centre);
                return hue.glow.WithAlpha(0.85 * (1.0 - SmoothStep(50.0, 63.5, d)));
            },
            14.0);
    }
    else
    {
        // A dark halo keeps the badge readable over light and dark scenery alike.
        pen.PaintFlat(pen.Circle({}, 58.0), Palette::Ink.WithAlpha(0.45), 6.0);
    }

    // The pressed state is tested first, so a pressed cross is coloured from its hue like the
    // others; only the idle cross gets the stone colours.
    const Color rim = pressed ? Palette::Cream : (cross ? Palette::StoneLight : hue.base);
    const Color inner = pressed ? hue.light : (cross ? Palette::Stone : Palette::PlumLight);
    const Color outer = pressed ? hue.dark : (cross ? Palette::StoneDark : Palette::Ink);
    // Pixel y runs downwards, so this point lies up and to the left, about 22.8 pixels from the
    // centre. The disc's farthest edge is then 22.8 + 55 = 77.8 pixels away, which is why the
    // gradient below ends at 78.
    const Vec2 light = centre + Vec2{-14.0, -18.0};
    canvas.Fill(
        Rect::Around(centre, 56.0), [&](Vec2 p) { return Sdf::Circle(p, centre, 55.0); },
        [&](Vec2 p)
        {
            const double t = SmoothStep(0.0, 78.0, Length(p - light));
            return Mix(inner, outer, t).WithAlpha(pressed ? 1.0 : 0.93);
        });
    pen.PaintFlat(Outline(pen.Circle({}, 51.5), 3.6), rim);
    pen.PaintFlat(Outline(pen.Circle({}, 55.0), 1.2), (pressed ? hue.deep : Palette::Ink).WithAlpha(0.9));

    GlyphInk ink{hue.light, hue.pale, Palette::Ink};
    if (pressed)
    {
        ink = {Palette::Cream, Palette::White, hue.deep};
    }
    else if (cross)
    {
        ink = {hue.base, hue.light, Palette::Ink};
    }
    DrawGlyph(pen, glyph, ink);
    return canvas;
}

} // namespace

// Brush selector icons: a round badge per brush in the brush's hue, the pressed look lit up with a glow.
// They double as the mouse cursor, centred on the pointer.
void AddBrushIcons(ImageList& out)
{
    struct Entry
    {
        const char* name;
        Glyph glyph;
        const Palette::Hue* hue;
    };
    const Entry entries[] = {{"Rigid", Glyph::Rigid, &Palette::Rigid},
                             {"Bouncy", Glyph::Bouncy, &Palette::Bouncy},
                             {"Chain", Glyph::Chain, &Palette::Chain},
                             {"Cross", Glyph::Cross, &Palette::Cross}};
    for (const bool pressed : {false, true})
    {
        for (const Entry& e : entries)
        {
            // The pressed state only adds a suffix: UI_Rigid.png becomes UI_RigidClick.png.
            const std::string path =
                std::string("Textures/UI/UI_") + e.name + (pressed ? "Click" : "") + ".png";
            out.push_back({path, DrawIcon(e.glyph, *e.hue, pressed)});
        }
    }
}

} // namespace Artgen
