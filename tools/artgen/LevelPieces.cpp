/*
 * Paints the pictures of a level's objects from formulas and appends them to the caller's list,
 * each with its output path. Each drawing function fills a canvas of its own and returns it, so no
 * drawing depends on another. Inside a function the order counts, because later fills land on top
 * of earlier ones. Positions are in pixels with y growing downwards. The checkpoint flags and the
 * teleporter's light come from the shared LevelArt helpers.
 */
#include "Image.h"
#include "LevelArt.h"
#include "Palette.h"
#include "Sdf.h"

#include <array>
#include <cmath>

namespace Artgen
{

namespace
{
constexpr double Pi = 3.14159265358979323846;

// A row of stone spikes on a dark base: the hazard reads from afar by its bright tips.
Canvas Spikes()
{
    constexpr int W = 128, H = 64;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Fill([](Vec2 p) { return Sdf::Box(p, {64, 56}, {62, 7}, 0.0, 3.0); }, Palette::StoneDark);
    for (int i = 0; i < 4; ++i)
    {
        const double x = 16.0 + 32.0 * i;
        // The feet at y 52 sink 3 pixels into the base, whose top is at 49, so no gap shows
        // between them.
        const std::array<Vec2, 3> tri{Vec2{x - 13, 52}, Vec2{x + 13, 52}, Vec2{x, 4}};
        canvas.Fill(
            Rect{x - 14, 2, x + 14, 54}, [&](Vec2 p) { return Sdf::Polygon(p, tri); },
            [&](Vec2 p) { return Mix(Palette::StoneLight, Palette::Stone, Saturate((p.y - 4.0) / 48.0)); });
        // At y 18 the spike is about 3.8 pixels wide to each side, so a half width of 4 covers it
        // fully.
        const std::array<Vec2, 3> tip{Vec2{x - 4, 18}, Vec2{x + 4, 18}, Vec2{x, 4}};
        canvas.Fill([&](Vec2 p) { return Sdf::Polygon(p, tip); }, Palette::Cross.light);
    }
    return canvas;
}

// Flames rising from embers: warm core, orange body, transparent outside.
Canvas Fire()
{
    constexpr int S = 128;
    Canvas canvas(S, S, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double u = (p.x - 64.0) / 64.0;
            const double v = 1.0 - p.y / 128.0; // 0 at the bottom, 1 at the top
            const double waver = 0.18 * std::sin(v * 9.0 + u * 3.0);
            // The 0.05 keeps the division below from reaching zero at the top, where v is 1.
            const double width = (1.0 - v) * 0.9 + 0.05;
            // Scaling the waver by v pins the foot of the flame and lets only the upper part sway.
            const double d = std::fabs(u + waver * v) / width;
            const double body = Saturate(1.0 - d) * Saturate((1.0 - v) * 1.6);
            const Color hot = Mix(Palette::Rigid.base, Palette::Sun, Saturate(1.0 - d * 1.6) * (1.0 - v));
            // Opacity saturates before colour: at u 0, v 0.5, d is about 0.18 and body 0.66, so
            // the pixel is already opaque but still slightly dark.
            return Mix(Palette::Rigid.dark, hot, Saturate(body * 1.5)).WithAlpha(Saturate(body * 1.8));
        });
    return canvas;
}

Canvas Rock()
{
    constexpr int S = 96;
    Canvas canvas(S, S, Palette::White.WithAlpha(0.0));
    const std::array<Vec2, 7> outline{Vec2{14, 40}, Vec2{34, 10}, Vec2{66, 8}, Vec2{88, 34},
                                      Vec2{84, 72}, Vec2{52, 90}, Vec2{18, 76}};
    canvas.Fill(
        Rect{}, [&](Vec2 p) { return Sdf::Polygon(p, outline); },
        [](Vec2 p)
        { return Mix(Palette::StoneLight, Palette::StoneDark, Saturate((p.x + p.y - 40.0) / 130.0)); });
    canvas.Fill(
        [](Vec2 p) {
            return Sdf::Segment(p, {36, 30}, {56, 44}, 1.5);
        },
        Palette::StoneDark.WithAlpha(0.7));
    return canvas;
}

// A stone slab with a lighter top edge: falling and moving platforms.
Canvas Platform()
{
    constexpr int W = 192, H = 32;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Fill(
        Rect{},
        [](Vec2 p) {
            return Sdf::Box(p, {96, 16}, {94, 14}, 0.0, 5.0);
        },
        [](Vec2 p) { return Mix(Palette::StoneLight, Palette::Stone, Saturate((p.y - 4.0) / 20.0)); });
    // Starting at 1 puts the joints at x 48, 96 and 144, clear of the slab's ends.
    for (int i = 1; i < 4; ++i)
    {
        const double x = 48.0 * i;
        canvas.Fill(
            [&](Vec2 p) {
                return Sdf::Segment(p, {x, 8}, {x - 4, 28}, 1.0);
            },
            Palette::StoneDark.WithAlpha(0.6));
    }
    return canvas;
}

// A glowing ring seen from the side: the teleporter pad.
Canvas Teleporter()
{
    constexpr int W = 128, H = 64;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [](Vec2 p, Color)
        { return Palette::Bouncy.light.WithAlpha(LevelArt::RingPad(p, {64, 44}, {60, 14}, 1.4, 0.35).alpha); });
    return canvas;
}

// A soft violet field with upward chevrons: where gravity points up.
Canvas GravityZone()
{
    constexpr int S = 128;
    Canvas canvas(S, S, Palette::PlumLight.WithAlpha(0.28));
    for (int i = 0; i < 3; ++i)
    {
        const double y = 30.0 + 36.0 * i;
        // The middle point has the smaller y, which makes the chevron point up.
        const std::array<Vec2, 3> chevron{Vec2{40, y + 14}, Vec2{64, y}, Vec2{88, y + 14}};
        canvas.Fill([&](Vec2 p) { return Sdf::Polyline(p, chevron, 4.0); }, Palette::Rose.WithAlpha(0.7));
    }
    return canvas;
}

// Four cells: cold torch, first spark, rising flame, burning torch.
Canvas Torch()
{
    constexpr int Cell = 64, H = 128;
    Canvas canvas(Cell * 4, H, Palette::White.WithAlpha(0.0));
    for (int i = 0; i < 4; ++i)
    {
        const double cx = Cell * i + 32.0;
        canvas.Fill(
            [&](Vec2 p) {
                return Sdf::Tapered(p, {cx, 60}, {cx, 124}, 7.0, 4.0);
            },
            Palette::WoodDark);
        canvas.Fill([&](Vec2 p) { return Sdf::Box(p, {cx, 58}, {11, 5}, 0.0, 2.0); }, Palette::StoneDark);
        const double flame = i / 3.0; // 0 cold, 1 burning
        // Without this skip the cold torch would still get a flame 12 pixels high.
        if (i == 0)
            continue;
        const double height = 12.0 + 36.0 * flame;
        canvas.Fill(
            Rect{cx - 20, 0, cx + 20, 56},
            [&](Vec2 p) {
                // The centre rises by half the height, so the flame's foot stays at y 52, just
                // above the bracket, in every lit cell. Heights are 24, 36 and 48; the last
                // reaches up to y 4, still inside the rectangle.
                return Sdf::Ellipse(p, {cx, 52.0 - height * 0.5}, {6.0 + 8.0 * flame, height * 0.5}, 0.0);
            },
            [&](Vec2 p)
            { return Mix(Palette::Sun, Palette::Rigid.base, Saturate((52.0 - p.y) / (height + 1.0))); });
    }
    return canvas;
}
} // namespace

void AddLevelPieces(ImageList& out)
{
    out.push_back({"Textures/Level/Spikes.png", Spikes()});
    out.push_back({"Textures/Level/Fire.png", Fire()});
    out.push_back({"Textures/Level/Rock.png", Rock()});
    out.push_back({"Textures/Level/Platform.png", Platform()});
    // Both flags must share the same pole position, or the pole would jump when one picture
    // replaces the other. The colour passed here has no effect, as only the reached flag uses it.
    out.push_back({"Textures/Level/Checkpoint.png", LevelArt::CheckpointFlag(16, false, Palette::Chain.base)});
    out.push_back({"Textures/Level/Checkpoint_Reached.png", LevelArt::CheckpointFlag(16, true, Palette::Chain.base)});
    out.push_back({"Textures/Level/Teleporter.png", Teleporter()});
    out.push_back({"Textures/Level/GravityZone.png", GravityZone()});
    out.push_back({"Textures/Level/Torch.png", Torch()});
}

} // namespace Artgen
