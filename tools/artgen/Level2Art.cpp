// The third level's cave: the game's dusk palette sunk into rock and lit by torches. Warm light comes from
// below and from the flames; everything far away falls into plum-black.
#include "Image.h"
#include "LevelArt.h"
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

// The cave variant of the palette.
constexpr Color CaveInk = Hex(0x120a16);
constexpr Color CaveDeep = Hex(0x24142c);
constexpr Color CaveRock = Hex(0x3d2a3c);
constexpr Color CaveRockLight = Hex(0x6a4a56);
constexpr Color Ember = Hex(0xff8a32);
constexpr Color TorchLight = Hex(0xffc46a);
constexpr Color Rift = Hex(0x5fd8e8);
constexpr Color RiftPale = Hex(0xc8f6ff);
constexpr Color Well = Hex(0x6a5adf);

// Horizontal strata that survive being stretched along a ledge; `litFromTop` warms the lit face.
Canvas RockFace(bool litFromTop, std::uint64_t seed)
{
    constexpr int W = 256, H = 128;
    Canvas canvas(W, H, CaveRock);
    canvas.Shade(
        [litFromTop](Vec2 p, Color)
        {
            const double v = p.y / H;
            const double edge = litFromTop ? v : 1.0 - v; // 0 at the lit face
            const double strata = 0.5 + 0.5 * std::sin(p.y * 0.35 + std::sin(p.x * 0.04) * 2.0);
            Color c = Mix(CaveRockLight, CaveDeep, Saturate(edge * 1.3));
            c = Mix(c, CaveInk, 0.18 * strata);
            const double warm = std::exp(-edge * 9.0);
            return Mix(c, Ember, 0.35 * warm);
        });
    Rng rng(seed);
    for (int i = 0; i < 40; ++i)
    {
        const Vec2 c{rng.Range(4, W - 4), rng.Range(16, H - 16)};
        const double r = rng.Range(2.0, 6.0);
        canvas.Fill(Rect::Around(c, r + 2), [&](Vec2 p) { return Sdf::Ellipse(p, c, {r * 1.8, r}, 0.0); },
                    [](Vec2) { return CaveInk.WithAlpha(0.35); });
    }
    // The lit lip of the rock.
    const double lip = litFromTop ? 3.0 : H - 3.0;
    canvas.Fill([&](Vec2 p) { return std::fabs(p.y - lip) - 2.5; }, TorchLight.WithAlpha(0.55));
    return canvas;
}

// One torch cell: a wooden shaft with an iron cup and a flame of the given size and sway (0 = cold).
void DrawTorch(Canvas& canvas, double cx, double flame, double sway)
{
    canvas.Fill([&](Vec2 p) { return Sdf::Tapered(p, {cx, 62}, {cx, 124}, 7.0, 4.0); }, Palette::WoodDark);
    canvas.Fill([&](Vec2 p) { return Sdf::Box(p, {cx, 60}, {12, 5}, 0.0, 2.0); }, Palette::StoneDark);
    if (flame <= 0.0)
    {
        canvas.Fill([&](Vec2 p) { return Sdf::Ellipse(p, {cx, 54}, {8, 3}, 0.0); }, CaveInk);
        return;
    }
    const double height = 10.0 + 40.0 * flame;
    const Vec2 centre{cx + sway, 54.0 - height * 0.5};
    canvas.Fill(
        Rect{cx - 30, 0, cx + 30, 62},
        [&](Vec2 p) { return Sdf::Ellipse(p, centre, {7.0 + 13.0 * flame, height * 0.5 + 6.0}, 0.0) - 6.0; },
        [&](Vec2) { return TorchLight.WithAlpha(0.25 * flame); }, 8.0);
    canvas.Fill(
        Rect{cx - 24, 0, cx + 24, 60}, [&](Vec2 p) { return Sdf::Ellipse(p, centre, {5.0 + 8.0 * flame, height * 0.5}, sway * 0.02); },
        [&](Vec2 p) { return Mix(Palette::Sun, Palette::Rigid.base, Saturate((56.0 - p.y) / (height + 1.0))); });
    canvas.Fill(
        Rect{cx - 12, 0, cx + 12, 60},
        [&](Vec2 p) { return Sdf::Ellipse(p, centre + Vec2{0, height * 0.18}, {2.0 + 3.0 * flame, height * 0.25}, 0.0); },
        [](Vec2) { return Palette::Cream; });
}

// Six cells: the cold torch, then the flame catching.
Canvas TorchIgnition()
{
    constexpr int Cell = 64, H = 128;
    Canvas canvas(Cell * 6, H, Palette::White.WithAlpha(0.0));
    for (int i = 0; i < 6; ++i)
        DrawTorch(canvas, Cell * i + 32.0, i / 5.0, i % 2 == 0 ? 1.5 : -1.5);
    return canvas;
}

// Four cells of a burning torch, the flame swaying.
Canvas TorchBurning()
{
    constexpr int Cell = 64, H = 128;
    Canvas canvas(Cell * 4, H, Palette::White.WithAlpha(0.0));
    for (int i = 0; i < 4; ++i)
        DrawTorch(canvas, Cell * i + 32.0, 0.92 + 0.08 * std::sin(i * Pi / 2.0), 2.5 * std::sin(i * Pi / 2.0 + 0.7));
    return canvas;
}

// A plank lift hung in iron bands, an amber rune along its face.
Canvas Lift()
{
    constexpr int W = 192, H = 32;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Fill(
        Rect{}, [](Vec2 p) { return Sdf::Box(p, {96, 16}, {94, 14}, 0.0, 4.0); },
        [](Vec2 p) { return Mix(Palette::Wood, Palette::WoodDark, Saturate((p.y - 4.0) / 24.0)); });
    for (int i = 0; i < 2; ++i)
    {
        const double x = 24.0 + 144.0 * i;
        canvas.Fill([&](Vec2 p) { return Sdf::Box(p, {x, 16}, {5, 14}, 0.0, 1.0); }, Palette::StoneDark);
    }
    canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {44, 18}, {148, 18}, 1.6); }, Ember.WithAlpha(0.8));
    return canvas;
}

// A violet veil with rising motes: inside it everything falls upwards.
Canvas GravityWell()
{
    constexpr int S = 128;
    Canvas canvas(S, S, Well.WithAlpha(0.16));
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double v = p.y / S; // 0 at the top, where things fall to
            return Mix(Well, Palette::PlumLight, v).WithAlpha(0.12 + 0.18 * (1.0 - v));
        });
    for (int i = 0; i < 3; ++i)
    {
        const double x = 24.0 + 40.0 * i;
        const std::array<Vec2, 3> chevron{Vec2{x - 12, 62}, Vec2{x, 50}, Vec2{x + 12, 62}};
        canvas.Fill([&](Vec2 p) { return Sdf::Polyline(p, chevron, 2.5); }, Palette::Rose.WithAlpha(0.55));
    }
    Rng rng(0x1e7e12);
    for (int i = 0; i < 24; ++i)
    {
        const Vec2 c{rng.Range(4, S - 4), rng.Range(4, S - 4)};
        canvas.Fill(
            Rect::Around(c, 5), [&](Vec2 p) { return Sdf::Circle(p, c, 1.6); },
            [](Vec2) { return RiftPale.WithAlpha(0.6); });
    }
    return canvas;
}

// A ring of cold light on the floor with a beam rising from it: the portal pad.
Canvas PortalPad()
{
    constexpr int W = 128, H = 64;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const LevelArt::PadLight light = LevelArt::RingPad(p, {64, 48}, {60, 12}, 1.3, 0.45);
            return Mix(Rift, RiftPale, light.ring).WithAlpha(light.alpha);
        });
    return canvas;
}

// An arch of the same light where the portal lets out.
Canvas PortalExit()
{
    constexpr int W = 64, H = 80;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double r = LevelArt::EllipseRadius(p, {32, 46}, {26, 36});
            const double rim = std::exp(-std::pow((r - 0.85) * 7.0, 2.0));
            const double inner = Saturate(1.0 - r) * 0.3;
            return Mix(Rift, RiftPale, rim).WithAlpha(Saturate(rim + inner) * Saturate((76.0 - p.y) / 8.0));
        });
    return canvas;
}

Canvas Crate()
{
    constexpr int S = 64;
    Canvas canvas(S, S, Palette::White.WithAlpha(0.0));
    canvas.Fill(
        Rect{}, [](Vec2 p) { return Sdf::Box(p, {32, 32}, {30, 30}, 0.0, 3.0); },
        [](Vec2 p) { return Mix(Palette::Wood, Palette::WoodDark, Saturate(p.y / 64.0)); });
    canvas.Fill([](Vec2 p) { return Sdf::Shell(Sdf::Box(p, {32, 32}, {27, 27}, 0.0, 2.0), 2.0); },
                Palette::WoodDark);
    canvas.Fill([](Vec2 p) { return Sdf::Segment(p, {8, 8}, {56, 56}, 2.5); }, Palette::WoodDark);
    return canvas;
}

// The warm haze over the last walk; the ending dims it before the title plays.
Canvas EndLight()
{
    constexpr int S = 256;
    Canvas canvas(S, S, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double r = LevelArt::EllipseRadius(p, {128, 150}, {128, 128});
            return Mix(Palette::Sun, Ember, Saturate(r)).WithAlpha(0.7 * std::exp(-r * r * 3.0));
        });
    return canvas;
}

// The far cave: a dim hall with hanging stone, a few far torch glows.
Canvas CaveFar()
{
    constexpr int W = 512, H = 256;
    Canvas canvas(W, H, CaveDeep);
    canvas.Shade(
        [](Vec2 p, Color)
        {
            const double v = p.y / H;
            const double glow = std::exp(-std::pow((v - 0.72) * 3.0, 2.0));
            return Mix(CaveInk, Mix(CaveDeep, Palette::Plum, 0.35), glow);
        });
    Rng rng(0xca7e5);
    for (int i = 0; i < 14; ++i)
    {
        const double x = rng.Range(0, W);
        const double len = rng.Range(30, 90);
        const double w = rng.Range(8, 20);
        const std::array<Vec2, 3> tooth{Vec2{x - w, -2}, Vec2{x + w, -2}, Vec2{x + rng.Range(-4, 4), len}};
        canvas.Fill(
            Rect{x - w - 2, 0, x + w + 2, len + 2}, [&](Vec2 p) { return Sdf::Polygon(p, tooth); },
            [](Vec2) { return CaveInk; });
    }
    for (int i = 0; i < 5; ++i)
    {
        const Vec2 c{rng.Range(30, W - 30), rng.Range(150, 200)};
        canvas.Fill(
            Rect::Around(c, 40), [&](Vec2 p) { return Sdf::Circle(p, c, 4.0); },
            [&](Vec2 p) { return TorchLight.WithAlpha(0.35 * std::exp(-std::pow((p - c).x, 2.0) / 200.0)); }, 20.0);
    }
    canvas.Fill([](Vec2 p) { return (H - 28.0) - p.y + 6.0 * std::sin(p.x * 0.05); }, CaveInk);
    return canvas;
}

// Nearer rock: columns and hanging stone in silhouette, rimmed with torchlight, open in the middle.
Canvas CaveNear()
{
    constexpr int W = 512, H = 256;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    Rng rng(0x5a1ac);
    const auto rock = [](Vec2 p) { return Mix(CaveRock, CaveInk, Saturate(p.y / H * 0.6 + 0.3)); };
    for (int i = 0; i < 9; ++i)
    {
        const double x = rng.Range(0, W);
        const double len = rng.Range(40, 110);
        const double w = rng.Range(10, 26);
        const std::array<Vec2, 3> tooth{Vec2{x - w, -2}, Vec2{x + w, -2}, Vec2{x, len}};
        canvas.Fill(Rect{x - w - 2, 0, x + w + 2, len + 2}, [&](Vec2 p) { return Sdf::Polygon(p, tooth); }, rock);
    }
    for (int i = 0; i < 7; ++i)
    {
        const double x = rng.Range(0, W);
        const double len = rng.Range(30, 80);
        const double w = rng.Range(12, 30);
        const std::array<Vec2, 3> mound{Vec2{x - w, H + 2.0}, Vec2{x + w, H + 2.0}, Vec2{x, H - len}};
        canvas.Fill(Rect{x - w - 2, H - len - 2, x + w + 2, H}, [&](Vec2 p) { return Sdf::Polygon(p, mound); },
                    rock);
        canvas.Fill([&](Vec2 p) { return Sdf::Segment(p, {x - w * 0.5, H - len * 0.5}, {x, H - len}, 1.2); },
                    TorchLight.WithAlpha(0.4));
    }
    return canvas;
}
} // namespace

void AddLevel2Art(ImageList& out)
{
    out.push_back({"Textures/Level2/Rock.png", RockFace(true, 0x2f0c4)});
    out.push_back({"Textures/Level2/RockCeiling.png", RockFace(false, 0x2f0c5)});
    out.push_back({"Textures/Level2/Checkpoint.png", LevelArt::CheckpointFlag(18, false, Palette::Chain.dark)});
    out.push_back({"Textures/Level2/Checkpoint_Reached.png", LevelArt::CheckpointFlag(18, true, Palette::Chain.dark)});
    out.push_back({"Textures/Level2/Torch.png", TorchIgnition()});
    out.push_back({"Textures/Level2/TorchLit.png", TorchBurning()});
    out.push_back({"Textures/Level2/Lift.png", Lift()});
    out.push_back({"Textures/Level2/GravityZone.png", GravityWell()});
    out.push_back({"Textures/Level2/Teleporter.png", PortalPad()});
    out.push_back({"Textures/Level2/TeleporterExit.png", PortalExit()});
    out.push_back({"Textures/Level2/Crate.png", Crate()});
    out.push_back({"Textures/Level2/EndLight.png", EndLight()});
    out.push_back({"Textures/Level2/CaveFar.png", CaveFar()});
    out.push_back({"Textures/Level2/CaveNear.png", CaveNear()});
}

} // namespace Artgen
