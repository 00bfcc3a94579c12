// The first level's own pictures: the earth of its ground and the mossy lip along its top, the glow that
// marks a deadly pit, the feather on its shelf, the cloud the drop falls from, the dusk sky with two
// ranges of hills that slide behind the level at their own speeds, and the hints that teach the controls:
// signs showing the keys and the mouse, and the faint dashed line and circle where the first strokes go.
#include "Feather.h"
#include "Image.h"
#include "Painter.h"
#include "Palette.h"
#include "Sdf.h"
#include "StrokeFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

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

// A range of hills as a silhouette: ridges of the given base and amplitude on a 128-unit-high band, drawn
// at two pixels per unit because the layer stretches over the whole level and textures are not filtered.
Canvas Hills(Color top, Color bottom, double base, double amplitude, double phase)
{
    constexpr double K = 2.0;
    constexpr int W = static_cast<int>(512 * K), H = static_cast<int>(128 * K);
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [&](Vec2 p, Color)
        {
            const double u = p.x / W * 2.0 * Pi;
            const double ridge = K * (base - amplitude * (0.55 * std::sin(u * 3.0 + phase) +
                                                          0.3 * std::sin(u * 7.0 + phase * 2.0) +
                                                          0.15 * std::sin(u * 13.0 + phase * 3.0)));
            if (p.y < ridge - 0.5)
                return Palette::White.WithAlpha(0.0);
            return Mix(top, bottom, Saturate((p.y - ridge) / (H - ridge + 1.0))).WithAlpha(Saturate(p.y - ridge + 0.5));
        });
    return canvas;
}

// A key cap: a dark base under a light top, the key's name in plum on it.
void KeyCap(Canvas& canvas, Vec2 centre, const std::string& name, double cap)
{
    const Vec2 half{std::max(cap * 1.1, StrokeFont::Width(name, cap) * 0.5 + cap * 0.6), cap * 1.05};
    canvas.Fill([&](Vec2 p) { return Sdf::Box(p, centre + Vec2{0, 3}, half, 0.0, 7.0); }, Palette::Ink);
    canvas.Fill([&](Vec2 p) { return Sdf::Box(p, centre - Vec2{0, 1}, half - Vec2{2, 2}, 0.0, 6.0); },
                Palette::Cream);
    const Vec2 at{centre.x - StrokeFont::Width(name, cap) * 0.5, centre.y - cap * 0.5 - 1.0};
    canvas.Fill(StrokeFont::Text(name, at, cap, cap * 0.12), Palette::Plum);
}

// A mouse seen from above, its left button lit in the rigid brush's orange.
void Mouse(Canvas& canvas, Vec2 centre)
{
    canvas.Fill([&](Vec2 p) { return Sdf::Box(p, centre, {19, 27}, 0.0, 17.0); }, Palette::Ink);
    canvas.Fill([&](Vec2 p) { return Sdf::Box(p, centre, {16, 24}, 0.0, 15.0); }, Palette::Cream);
    canvas.Fill(
        [&](Vec2 p)
        {
            const double shell = Sdf::Box(p, centre, {13, 21}, 0.0, 12.0);
            return std::max({shell, p.x - centre.x + 1.5, p.y - centre.y + 2.0});
        },
        Palette::Rigid.base);
    canvas.Fill([&](Vec2 p) { return Sdf::Segment(p, centre + Vec2{0, -24}, centre + Vec2{0, -2}, 1.2); },
                Palette::Ink);
}

// An arrow from a to b, head at b.
void Arrow(Canvas& canvas, Vec2 a, Vec2 b, Color colour)
{
    const Vec2 d = (b - a) / Length(b - a);
    const Vec2 n{-d.y, d.x};
    canvas.Fill([&](Vec2 p) { return Sdf::Segment(p, a, b - d * 8.0, 3.0); }, colour);
    const std::array<Vec2, 3> head{b, b - d * 14.0 + n * 9.0, b - d * 14.0 - n * 9.0};
    canvas.Fill([&](Vec2 p) { return Sdf::Polygon(p, head); }, colour);
}

// Text in cream over a wider ink stroke, centred on x.
void Caption(Canvas& canvas, const std::string& text, double centreX, double top, double cap)
{
    const Vec2 at{centreX - StrokeFont::Width(text, cap) * 0.5, top};
    canvas.Fill(StrokeFont::Text(text, at, cap, cap * 0.2), Palette::Ink);
    canvas.Fill(StrokeFont::Text(text, at, cap, cap * 0.1), Palette::Cream);
}

enum class Hint
{
    Run,
    Line,
    Disc
};

// A board on a post standing beside the path, showing what to press for what comes next: running and
// jumping at the start; at the wide gap, the mouse dragging a line across it (and the right button
// erasing); at the high ledge, Shift with the mouse dragging a disc beside a step.
Canvas HintSign(Hint hint)
{
    constexpr int W = 256, H = 224;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {128, 200}, {7, 24}, 0.0, 2.0); }, Palette::WoodDark);
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {128, 92}, {124, 88}, 0.0, 14.0); }, Palette::Ink);
    canvas.Fill(
        Rect{}, [](Vec2 p) { return Sdf::Box(p, {128, 92}, {119, 83}, 0.0, 11.0); },
        [](Vec2 p) { return Mix(Palette::PlumLight, Palette::Plum, Saturate((p.y - 10.0) / 160.0)); });
    switch (hint)
    {
    case Hint::Run:
        KeyCap(canvas, {52, 50}, "A", 18.0);
        KeyCap(canvas, {100, 50}, "D", 18.0);
        Arrow(canvas, {188, 50}, {146, 50}, Palette::Rose);
        Arrow(canvas, {188, 50}, {230, 50}, Palette::Rose);
        KeyCap(canvas, {96, 110}, "SPACE", 18.0);
        Arrow(canvas, {190, 132}, {190, 84}, Palette::Rose);
        Caption(canvas, "HOLD TO JUMP HIGHER", 128, 144, 14.0);
        break;
    case Hint::Line:
    {
        Mouse(canvas, {48, 62});
        // Two banks with a gap, a line across it being drawn.
        canvas.Fill([](Vec2 p) { return Sdf::Box(p, {104, 110}, {22, 18}, 0.0, 3.0); }, Palette::Mauve);
        canvas.Fill([](Vec2 p) { return Sdf::Box(p, {214, 110}, {22, 18}, 0.0, 3.0); }, Palette::Mauve);
        canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {96, 86}, {222, 86}, 4.0); }, Palette::Rigid.light);
        Arrow(canvas, {100, 58}, {214, 58}, Palette::Rose);
        Caption(canvas, "DRAW A LINE", 128, 136, 17.0);
        Caption(canvas, "RIGHT CLICK ERASES", 128, 160, 12.0);
        break;
    }
    case Hint::Disc:
    {
        KeyCap(canvas, {56, 40}, "SHIFT", 15.0);
        canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {104, 40}, {118, 40}, 2.5); }, Palette::Cream);
        canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {111, 33}, {111, 47}, 2.5); }, Palette::Cream);
        Mouse(canvas, {150, 50});
        // A step too high, a disc at its foot.
        canvas.Fill([](Vec2 p) { return Sdf::Box(p, {206, 116}, {28, 30}, 0.0, 3.0); }, Palette::Mauve);
        canvas.Fill([](Vec2 p) { return Sdf::Box(p, {110, 138}, {70, 8}, 0.0, 3.0); }, Palette::Mauve);
        canvas.Fill([](Vec2 p) { return Sdf::Circle(p, {157, 110}, 20.0); }, Palette::Rigid.base);
        canvas.Fill([](Vec2 p) { return Sdf::Shell(Sdf::Circle(p, {157, 110}, 17.0), 1.5); }, Palette::Rigid.light);
        Caption(canvas, "DRAW A DISC", 128, 148, 17.0);
        break;
    }
    }
    return canvas;
}

// Where the first strokes go: a faint dashed line in the rigid brush's orange, or a dashed circle.
Color Dashed(double along, double across, double period)
{
    const double dash = std::fmod(along, period) < period * 0.6 ? 1.0 : 0.0;
    return Palette::Rigid.light.WithAlpha((0.35 + 0.5 * dash) * Saturate(1.0 - across));
}

Canvas GhostLine()
{
    constexpr int W = 512, H = 32;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Fill(
        Rect{}, [](Vec2 p) { return Sdf::Segment(p, {8, 16}, {504, 16}, 7.0); },
        [](Vec2 p) { return Dashed(p.x, std::fabs(p.y - 16.0) / 10.0, 32.0); }, 2.0);
    return canvas;
}

Canvas GhostDisc()
{
    constexpr int S = 128;
    Canvas canvas(S, S, Palette::White.WithAlpha(0.0));
    canvas.Fill(
        Rect{}, [](Vec2 p) { return Sdf::Shell(Sdf::Circle(p, {64, 64}, 56.0), 5.0); },
        [](Vec2 p)
        {
            const double angle = std::atan2(p.y - 64.0, p.x - 64.0) + Pi;
            return Dashed(angle * 56.0, std::fabs(Length(p - Vec2{64, 64}) - 56.0) / 8.0, 29.3);
        },
        2.0);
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
    out.push_back({"Textures/Prologue/SignRun.png", HintSign(Hint::Run)});
    out.push_back({"Textures/Prologue/SignLine.png", HintSign(Hint::Line)});
    out.push_back({"Textures/Prologue/SignDisc.png", HintSign(Hint::Disc)});
    out.push_back({"Textures/Prologue/GhostLine.png", GhostLine()});
    out.push_back({"Textures/Prologue/GhostDisc.png", GhostDisc()});
}

} // namespace Artgen
