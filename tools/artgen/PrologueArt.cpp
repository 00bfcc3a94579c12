// The first level's own pictures: the earth of its ground and the mossy lip along its top, the glow that
// marks a deadly pit, the feather on its shelf, the cloud the drop falls from, and the dusk sky with two
// ranges of hills that slide behind the level at their own speeds.
#include "Feather.h"
#include "Image.h"
#include "Painter.h"
#include "Palette.h"
#include "Sdf.h"

#include <cmath>

namespace Artgen
{

namespace
{

constexpr double Pi = 3.14159265358979323846;

// A deterministic speckle value in [0, 1) for a pixel.
double Grain(double x, double y)
{
    const double v = std::sin(x * 12.9898 + y * 78.233) * 43758.5453;
    return v - std::floor(v);
}

// Packed earth: plum at the top darkening to ink, with pebbles of stone; it stretches well.
Canvas Earth()
{
    constexpr int S = 128;
    Canvas canvas(S, S, Palette::Ink);
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double v = p.y / 128.0;
            Color c = Mix(Palette::Plum, Palette::Ink, Saturate(v * 1.2));
            const double g = Grain(std::floor(p.x / 4.0), std::floor(p.y / 4.0));
            if (g > 0.93)
                c = Mix(c, Palette::StoneDark, 0.6);
            else if (g < 0.05)
                c = Mix(c, Palette::PlumLight, 0.35);
            return c;
        });
    return canvas;
}

// The lip of moss along the top of the ground: a wavy rose edge over mauve, transparent above.
Canvas GroundTop()
{
    constexpr int W = 128, H = 32;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double edge = 9.0 + 2.5 * std::sin(p.x / 128.0 * 2.0 * Pi * 3.0) +
                                1.2 * std::sin(p.x / 128.0 * 2.0 * Pi * 7.0 + 1.0);
            if (p.y < edge - 0.5)
                return Palette::White.WithAlpha(0.0);
            const double a = Saturate(p.y - edge + 0.5);
            const double depth = Saturate((p.y - edge) / 14.0);
            Color c = Mix(Palette::Rose, Palette::Mauve, depth);
            c = Mix(c, Palette::Plum, Saturate((p.y - edge - 12.0) / 10.0));
            return c.WithAlpha(a);
        });
    return canvas;
}

// A pit's warning: a red glow rising from its bottom, fading out towards the top.
Canvas PitGlow()
{
    constexpr int W = 64, H = 128;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double v = p.y / 128.0; // 0 at the top, 1 at the bottom
            const double side = 1.0 - std::pow(std::fabs(p.x - 32.0) / 32.0, 4.0);
            const double glow = std::pow(Saturate(v), 1.2) * side;
            return Mix(Palette::Cross.deep, Palette::Cross.glow, Saturate(v * v)).WithAlpha(0.85 * glow);
        });
    return canvas;
}

// The feather lying off the path: a golden feather with a soft halo so it reads from afar.
Canvas LevelFeather()
{
    constexpr int W = 64, H = 96;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Fill([](Vec2 p) { return Sdf::Circle(p, {32, 48}, 28.0); }, Palette::Sun.WithAlpha(0.25), 14.0);
    Painter pen(canvas, {32, 48}, 1.0);
    pen.SetOutline(Palette::Ink, 1.5);
    DrawFeather(pen, {-8, -36}, {8, 38}, 11.0, Palette::Beak, Palette::BeakDark);
    return canvas;
}

// The cloud the drop falls from: soft overlapping puffs, pale rose underneath.
Canvas Cloud()
{
    constexpr int W = 256, H = 96;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    const Vec2 puffs[] = {{60, 58}, {100, 44}, {140, 38}, {182, 48}, {214, 60}, {128, 62}};
    const double radii[] = {30, 34, 36, 32, 24, 34};
    for (int i = 0; i < 6; ++i)
        canvas.Fill(
            Rect::Around(puffs[i], radii[i] + 4.0), [&](Vec2 p) { return Sdf::Circle(p, puffs[i], radii[i]); },
            [](Vec2 p) { return Mix(Palette::Cream, Palette::Rose, Saturate((p.y - 30.0) / 60.0)); }, 2.0);
    return canvas;
}

// The sky of the dusk: deep violet at the top to the warm horizon, a low sun.
Canvas Sky()
{
    constexpr int S = 256;
    Canvas canvas(S, S, Palette::SkyTop);
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double v = p.y / 256.0;
            Color c = v < 0.35   ? Mix(Palette::SkyTop, Palette::SkyHigh, v / 0.35)
                      : v < 0.65 ? Mix(Palette::SkyHigh, Palette::SkyMid, (v - 0.35) / 0.3)
                      : v < 0.85 ? Mix(Palette::SkyMid, Palette::SkyLow, (v - 0.65) / 0.2)
                                 : Mix(Palette::SkyLow, Palette::Horizon, (v - 0.85) / 0.15);
            const double dx = p.x - 176.0, dy = p.y - 200.0;
            const double sun = std::sqrt(dx * dx + dy * dy);
            c = Mix(c, Palette::Sun, Saturate((26.0 - sun) / 2.0));
            c = Mix(c, Palette::Horizon, 0.35 * Saturate(1.0 - sun / 90.0));
            return c;
        });
    return canvas;
}

// A range of hills as a silhouette: `height` of the canvas at most, waves of the given counts.
Canvas Hills(Color top, Color bottom, double base, double amplitude, double phase)
{
    constexpr int W = 512, H = 128;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [&](Vec2 p, Color)
        {
            const double u = p.x / 512.0 * 2.0 * Pi;
            const double ridge = base - amplitude * (0.55 * std::sin(u * 3.0 + phase) +
                                                     0.3 * std::sin(u * 7.0 + phase * 2.0) +
                                                     0.15 * std::sin(u * 13.0 + phase * 3.0));
            if (p.y < ridge - 0.5)
                return Palette::White.WithAlpha(0.0);
            return Mix(top, bottom, Saturate((p.y - ridge) / (128.0 - ridge + 1.0)))
                .WithAlpha(Saturate(p.y - ridge + 0.5));
        });
    return canvas;
}

} // namespace

void AddPrologueArt(ImageList& out)
{
    out.push_back({"Textures/Prologue/Earth.png", Earth()});
    out.push_back({"Textures/Prologue/GroundTop.png", GroundTop()});
    out.push_back({"Textures/Prologue/PitGlow.png", PitGlow()});
    out.push_back({"Textures/Prologue/Feather.png", LevelFeather()});
    out.push_back({"Textures/Prologue/Cloud.png", Cloud()});
    out.push_back({"Textures/Prologue/Sky.png", Sky()});
    out.push_back({"Textures/Prologue/FarHills.png",
                   Hills(Palette::Mauve.WithAlpha(0.9), Palette::PlumLight, 60.0, 34.0, 0.4)});
    out.push_back({"Textures/Prologue/NearHills.png", Hills(Palette::PlumLight, Palette::Plum, 64.0, 40.0, 2.1)});
}

} // namespace Artgen
