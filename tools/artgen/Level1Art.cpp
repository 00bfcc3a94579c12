// The night level's art: the same shapes and brush hues as the dusk levels, but under a moonlit palette
// (deep blues and teal greys, cold highlights) so the second level reads as the same world after dark.
#include "Image.h"
#include "Palette.h"
#include "Rng.h"
#include "Sdf.h"

#include <array>
#include <cmath>

namespace Artgen
{

namespace
{
constexpr double Pi = 3.14159265358979323846;

// The night variant of the palette.
namespace Night
{
constexpr Color SkyTop = Hex(0x070b22);
constexpr Color SkyHigh = Hex(0x101d48);
constexpr Color SkyLow = Hex(0x24406e);
constexpr Color Haze = Hex(0x3f6a8e);
constexpr Color Moon = Hex(0xf2f4dc);
constexpr Color MoonShade = Hex(0xc8cfb8);
constexpr Color Star = Hex(0xe8efff);
constexpr Color FarHill = Hex(0x1b2c52);
constexpr Color FarHillTop = Hex(0x2a4474);
constexpr Color NearHill = Hex(0x0f1a36);
constexpr Color NearHillTop = Hex(0x1d3158);
constexpr Color Rock = Hex(0x3a4660);
constexpr Color RockLight = Hex(0x6d7d9c);
constexpr Color RockDark = Hex(0x1e2538);
constexpr Color Moss = Hex(0x3f7a6a);
constexpr Color MossLight = Hex(0x7fc2a4);
constexpr Color Wood = Hex(0x5a4a5e);
constexpr Color WoodDark = Hex(0x2e2538);
constexpr Color Lantern = Hex(0xffd98a);
} // namespace Night

// The sky behind everything: a vertical gradient, a haze at the horizon, scattered stars and the moon.
Canvas Sky()
{
    constexpr int W = 512, H = 288;
    Canvas canvas(W, H);
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double v = p.y / H; // 0 top, 1 bottom
            const Color upper = Mix(Night::SkyTop, Night::SkyHigh, Saturate(v / 0.55));
            return Mix(upper, Mix(Night::SkyLow, Night::Haze, Saturate((v - 0.8) / 0.2)),
                       Saturate((v - 0.55) / 0.45));
        });
    Rng rng(0x1e7e11);
    for (int i = 0; i < 140; ++i)
    {
        const Vec2 c{rng.Range(2, W - 2), rng.Range(2, H * 0.7)};
        const double r = rng.Range(0.4, 1.3);
        const double a = rng.Range(0.35, 1.0) * (1.0 - c.y / H);
        canvas.Fill(Rect::Around(c, r + 2), [&](Vec2 p) { return Sdf::Circle(p, c, r); },
                    [&](Vec2) { return Night::Star.WithAlpha(a); });
    }
    const Vec2 moon{392, 70};
    canvas.Fill(Rect::Around(moon, 60), [&](Vec2 p) { return Sdf::Circle(p, moon, 46); },
                [&](Vec2 p) { return Night::Moon.WithAlpha(0.12 * Saturate(1.0 - (Length(p - moon) - 26) / 20)); },
                12.0);
    canvas.Fill(Rect::Around(moon, 30), [&](Vec2 p) { return Sdf::Circle(p, moon, 24); },
                [&](Vec2 p) { return Mix(Night::Moon, Night::MoonShade, Saturate((p.x - moon.x + 24) / 48)); });
    const std::array<Vec2, 3> craters{Vec2{384, 62}, Vec2{400, 80}, Vec2{396, 60}};
    const std::array<double, 3> radii{5, 3.5, 2.5};
    for (size_t i = 0; i < craters.size(); ++i)
        canvas.Fill([&](Vec2 p) { return Sdf::Circle(p, craters[i], radii[i]); },
                    Night::MoonShade.WithAlpha(0.6));
    return canvas;
}

// A band of rolling hills, transparent above: the parallax layers (far and near differ in colour and
// in the shape of the ridge). The band repeats seamlessly left to right.
Canvas Hills(Color body, Color top, double base, double amplitude, double waves, double phase)
{
    constexpr int W = 512, H = 160;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [&](Vec2 p, Color)
        {
            const double u = p.x / W * 2.0 * Pi;
            const double ridge = base - amplitude * (0.6 * std::sin(u * waves + phase) +
                                                     0.3 * std::sin(u * waves * 2.0 + phase * 1.7) +
                                                     0.1 * std::sin(u * waves * 5.0));
            const double d = ridge - p.y; // positive above the ridge
            const double cover = Saturate(0.5 - d);
            const Color c = Mix(top, body, Saturate((p.y - ridge) / 18.0));
            return c.WithAlpha(cover);
        });
    return canvas;
}

// A stone block with a moss crest: ground, ledges and walls of the level.
Canvas Ground()
{
    constexpr int W = 128, H = 64;
    Canvas canvas(W, H);
    canvas.Shade([](Vec2 p, Color)
                 { return Mix(Night::Rock, Night::RockDark, Saturate((p.y - 10.0) / 54.0)); });
    Rng rng(0x9e0d);
    for (int i = 0; i < 14; ++i)
    {
        const Vec2 c{rng.Range(0, W), rng.Range(16, H)};
        const Vec2 half{rng.Range(6, 14), rng.Range(3, 6)};
        canvas.Fill(Rect::Around(c, 18), [&](Vec2 p) { return Sdf::Box(p, c, half, 0.0, 2.0); },
                    [&](Vec2) { return Night::RockLight.WithAlpha(0.18); });
    }
    canvas.Fill(Rect{0, 0, W, 16},
                [](Vec2 p) { return p.y - (9.0 + 2.5 * std::sin(p.x / W * 6.0 * Pi)); },
                [](Vec2 p) { return Mix(Night::MossLight, Night::Moss, Saturate(p.y / 10.0)); });
    return canvas;
}

// A wooden post with a small lantern on top: the anchors the chain is hung between.
Canvas Post()
{
    constexpr int W = 64, H = 192;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {32, 108}, {14, 84}, 0.0, 3.0); },
                Night::WoodDark);
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {29, 108}, {8, 82}, 0.0, 2.0); }, Night::Wood);
    for (int i = 0; i < 4; ++i)
        canvas.Fill([&](Vec2 p) { return Sdf::Segment(p, {20, 50.0 + 36 * i}, {44, 56.0 + 36 * i}, 1.2); },
                    Night::WoodDark.WithAlpha(0.8));
    const Vec2 flame{32, 14};
    canvas.Fill(Rect::Around(flame, 24), [&](Vec2 p) { return Sdf::Circle(p, flame, 10); },
                [&](Vec2 p) { return Night::Lantern.WithAlpha(0.35 * Saturate(1.0 - Length(p - flame) / 20)); },
                10.0);
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {32, 16}, {7, 9}, 0.0, 2.0); }, Night::Lantern);
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {32, 26}, {11, 3}, 0.0, 1.0); }, Night::WoodDark);
    return canvas;
}

// A banded wooden crate: the pieces of the crate puzzle.
Canvas Crate()
{
    constexpr int S = 64;
    Canvas canvas(S, S, Palette::White.WithAlpha(0.0));
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {32, 32}, {31, 31}, 0.0, 3.0); }, Night::WoodDark);
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {32, 32}, {25, 25}, 0.0, 2.0); }, Night::Wood);
    canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {10, 10}, {54, 54}, 3.5); }, Night::WoodDark);
    canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {10, 54}, {54, 10}, 2.0); }, Night::WoodDark.WithAlpha(0.7));
    return canvas;
}

// Four cells of flames in different phases, for an animated fire: cold blue at the base, warm core.
Canvas FireSheet()
{
    constexpr int Cell = 64, H = 96;
    Canvas canvas(Cell * 4, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const int cell = static_cast<int>(p.x / Cell);
            const double u = (p.x - Cell * cell - 32.0) / 32.0;
            const double v = 1.0 - p.y / H; // 0 at the bottom
            const double phase = cell * Pi / 2.0;
            const double waver = 0.22 * std::sin(v * 8.0 + phase) + 0.08 * std::sin(v * 19.0 - phase * 1.5);
            const double width = (1.0 - v) * 0.85 + 0.06;
            const double d = std::fabs(u + waver * v) / width;
            const double body = Saturate(1.0 - d) * Saturate((1.0 - v) * 1.5);
            const Color hot = Mix(Palette::Rigid.base, Palette::Sun, Saturate(1.0 - d * 1.5) * (1.0 - v));
            const Color base = Mix(Palette::Bouncy.base, Palette::Rigid.dark, Saturate(v * 4.0));
            return Mix(base, hot, Saturate(body * 1.4)).WithAlpha(Saturate(body * 1.8));
        });
    return canvas;
}

// A painted sign on a stake; the glyph shows what to draw ahead: a chain between two posts, or a
// zig-zag bouncy line under a high arrow.
Canvas Sign(bool chain)
{
    constexpr int W = 128, H = 128;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {64, 104}, {5, 24}, 0.0, 1.0); }, Night::WoodDark);
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {64, 46}, {58, 40}, 0.0, 6.0); }, Night::WoodDark);
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {64, 46}, {52, 34}, 0.0, 4.0); }, Night::Wood);
    const Palette::Hue& hue = chain ? Palette::Chain : Palette::Bouncy;
    if (chain)
    {
        canvas.Fill([](Vec2 p) { return Sdf::Box(p, {24, 52}, {4, 20}, 0.0, 1.0); }, Night::WoodDark);
        canvas.Fill([](Vec2 p) { return Sdf::Box(p, {104, 52}, {4, 20}, 0.0, 1.0); }, Night::WoodDark);
        for (int i = 0; i < 7; ++i)
        {
            const double t = (i + 0.5) / 7.0;
            const double x = 28 + 72 * t;
            const double y = 36 + 18 * std::sin(t * Pi);
            canvas.Fill(Rect::Around({x, y}, 10),
                        [&](Vec2 p) { return Sdf::Shell(Sdf::Ellipse(p, {x, y}, {6, 3.5}, 0.3 * std::cos(t * Pi)), 1.5); },
                        [&](Vec2) { return hue.light; });
        }
    }
    else
    {
        const std::array<Vec2, 4> zig{Vec2{20, 66}, Vec2{52, 60}, Vec2{80, 68}, Vec2{108, 58}};
        canvas.Fill([&](Vec2 p) { return Sdf::Polyline(p, zig, 4.0); }, hue.light);
        canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {64, 50}, {64, 22}, 3.0); }, Night::Lantern);
        const std::array<Vec2, 3> head{Vec2{54, 28}, Vec2{74, 28}, Vec2{64, 14}};
        canvas.Fill([&](Vec2 p) { return Sdf::Polygon(p, head); }, Night::Lantern);
    }
    return canvas;
}

// A chequered flag on a pole: where the night ends.
Canvas EndFlag()
{
    constexpr int W = 96, H = 192;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {12, 8}, {12, 188}, 3.0); }, Night::WoodDark);
    canvas.Fill(Rect{14, 10, 92, 60},
                [](Vec2 p) { return Sdf::Box(p, {53, 34}, {38, 22}, 0.0, 0.0); },
                [](Vec2 p)
                {
                    const bool odd = (static_cast<int>((p.x - 15) / 13) + static_cast<int>((p.y - 12) / 11)) % 2;
                    return odd ? Night::Moon : Palette::Chain.dark;
                });
    canvas.Fill([](Vec2 p) { return Sdf::Circle(p, {12, 8}, 5.0); }, Night::Lantern);
    return canvas;
}

// A glowing feather lying in the night: the feather to collect.
Canvas Feather()
{
    constexpr int S = 96;
    Canvas canvas(S, S, Palette::White.WithAlpha(0.0));
    const Vec2 c{48, 48};
    canvas.Fill(Rect::Around(c, 48), [&](Vec2 p) { return Sdf::Circle(p, c, 30); },
                [&](Vec2 p) { return Night::Lantern.WithAlpha(0.3 * Saturate(1.0 - Length(p - c) / 44)); }, 16.0);
    canvas.Fill([](Vec2 p) { return Sdf::Ellipse(p, {50, 44}, {12, 32}, 0.5); },
                Mix(Palette::Cream, Night::Lantern, 0.4));
    canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {32, 80}, {62, 16}, 1.6); }, Night::WoodDark);
    return canvas;
}

// The line cleaner: a thin veil of moonlight standing across the path, with flecks of the three
// stroke hues coming apart in it, so the player sees where the strokes they carry are undone.
Canvas CleanerVeil()
{
    constexpr int W = 64, H = 256;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double u = (p.x - W / 2.0) / (W / 2.0); // -1 .. 1 across
            const double v = p.y / H;                     // 0 top, 1 bottom
            const double ripple = 0.5 + 0.5 * std::sin(v * 22.0 + u * 3.0);
            const double across = Saturate(1.0 - u * u) * (0.7 + 0.3 * ripple);
            const double along = Saturate(v * 3.0) * Saturate((1.0 - v) * 8.0 + 0.4);
            return Mix(Night::Haze, Night::Moon, Saturate(1.0 - std::fabs(u) * 2.5)).WithAlpha(0.55 * across * along);
        });
    const std::array<Color, 3> hues{Palette::Rigid.light, Palette::Chain.light, Palette::Bouncy.light};
    Rng rng(0xc1ea);
    for (int i = 0; i < 36; ++i)
    {
        const Vec2 c{rng.Range(W * 0.2, W * 0.8), rng.Range(H * 0.25, H * 0.98)};
        const double r = rng.Range(0.8, 2.2);
        const double a = rng.Range(0.4, 0.9) * Saturate(c.y / H * 1.5);
        const Color hue = hues[static_cast<size_t>(i) % hues.size()];
        canvas.Fill(Rect::Around(c, r + 3), [&](Vec2 p) { return Sdf::Circle(p, c, r); },
                    [&](Vec2) { return hue.WithAlpha(a); }, 1.5);
    }
    return canvas;
}

} // namespace

void AddLevel1Art(ImageList& out)
{
    out.push_back({"Textures/Level1/NightSky.png", Sky()});
    out.push_back({"Textures/Level1/FarHills.png",
                   Hills(Night::FarHill, Night::FarHillTop, 70.0, 34.0, 2.0, 0.4)});
    out.push_back({"Textures/Level1/NearHills.png",
                   Hills(Night::NearHill, Night::NearHillTop, 96.0, 26.0, 3.0, 1.9)});
    out.push_back({"Textures/Level1/Ground.png", Ground()});
    out.push_back({"Textures/Level1/Post.png", Post()});
    out.push_back({"Textures/Level1/Crate.png", Crate()});
    out.push_back({"Textures/Level1/FireSheet.png", FireSheet()});
    out.push_back({"Textures/Level1/SignChain.png", Sign(true)});
    out.push_back({"Textures/Level1/SignBouncy.png", Sign(false)});
    out.push_back({"Textures/Level1/EndFlag.png", EndFlag()});
    out.push_back({"Textures/Level1/Feather.png", Feather()});
    out.push_back({"Textures/Level1/CleanerVeil.png", CleanerVeil()});
}

} // namespace Artgen
