#include "Image.h"
#include "Palette.h"
#include "Sdf.h"

#include <algorithm>

namespace Artgen
{

// The rigid brush's disc (the sprite spans the collider's diameter, so the disc fills the image edge to
// edge): an orange disc with a swirl round its hub, so its rolling shows.
void AddRigidDisc(ImageList& out)
{
    constexpr int Size = 256;
    constexpr double R = Size * 0.5 - 1.0;
    const Palette::Hue& hue = Palette::Rigid;
    const Vec2 c{Size * 0.5, Size * 0.5};
    Canvas canvas(Size, Size, hue.deep.WithAlpha(0.0));
    const auto disc = [&](Vec2 p) { return Sdf::Circle(p, c, R); };
    const Vec2 light = c + Vec2{-0.45, -0.5} * R;

    canvas.Fill(Rect{}, disc, [](Vec2) { return Palette::Ink; });
    canvas.Fill(
        Rect{}, [&](Vec2 p) { return Sdf::Circle(p, c, R - 5.0); },
        [&](Vec2 p)
        {
            const double t = Saturate(Length(p - light) / (1.9 * R));
            Color col = Mix(hue.light, hue.base, SmoothStep(0.0, 0.45, t));
            col = Mix(col, hue.dark, SmoothStep(0.45, 1.0, t));
            // Fine radial grooves, like a turned part.
            const Vec2 d = p - c;
            const double angle = std::atan2(d.y, d.x);
            const double grain = 0.5 + 0.5 * std::cos(angle * 60.0);
            return Mix(col, hue.dark, 0.07 * grain * SmoothStep(0.25 * R, 0.6 * R, Length(d)));
        });

    // A bevelled groove two thirds of the way out.
    canvas.Fill([&](Vec2 p) { return Sdf::Shell(Sdf::Circle(p, c, 0.78 * R), 2.2); },
                hue.deep.WithAlpha(0.8));
    canvas.Fill([&](Vec2 p) { return Sdf::Shell(Sdf::Circle(p, c, 0.78 * R + 4.0), 1.4); },
                hue.pale.WithAlpha(0.45));

    // Three swirl arms winding out from the hub, like a boiled sweet: they make the rolling show.
    constexpr int Arms = 3;
    canvas.Fill(
        Rect::Around(c, 0.74 * R),
        [&](Vec2 p)
        {
            const Vec2 d = p - c;
            const double r = Length(d) / (0.74 * R);
            const double turn = std::atan2(d.y, d.x) * Arms / Tau - 1.1 * r;
            const double band = std::abs(turn - std::floor(turn) - 0.5) - 0.19 * (0.4 + r);
            // Band width is in turns: convert to pixels along the circle at this radius.
            const double pixels = band * Tau * Length(d) / Arms;
            return std::max(pixels, Length(d) - 0.72 * R);
        },
        [&](Vec2 p)
        { return Mix(hue.pale, hue.light, Saturate(Length(p - c) / (0.75 * R))).WithAlpha(0.75); },
        1.5);

    canvas.Fill([&](Vec2 p) { return Sdf::Circle(p, c, 0.15 * R + 2.5); }, Palette::Ink);
    canvas.Fill(
        Rect::Around(c, 0.15 * R), [&](Vec2 p) { return Sdf::Circle(p, c, 0.15 * R); },
        [&](Vec2 p) {
            return Mix(hue.pale, hue.base, Saturate(Length(p - (c + Vec2{-5.0, -6.0})) / 28.0));
        });

    // A shine crescent on the upper left of the rim.
    canvas.Fill(
        [&](Vec2 p)
        {
            const double band = Sdf::Shell(Sdf::Circle(p, c, 0.9 * R), 4.0);
            const double side = Sdf::Circle(p, c + Vec2{-0.6, -0.7} * R, 0.75 * R);
            return std::max(band, side);
        },
        Palette::White.WithAlpha(0.55), 2.0);
    out.push_back({"Textures/UI/CircleTextureRigid.png", std::move(canvas)});
}

} // namespace Artgen
