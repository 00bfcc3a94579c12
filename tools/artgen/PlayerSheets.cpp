#include "Character.h"
#include "Feather.h"
#include "Image.h"
#include "Palette.h"
#include "Poses.h"
#include "Rng.h"
#include "Sheet.h"

#include <algorithm>
#include <cmath>

namespace Artgen
{

namespace
{

constexpr int Cell = 128;
// A transparent margin round every frame keeps any cell from bleeding into its neighbour.
constexpr double Scale = (Cell - 20.0) / CharacterHeight;
const Vec2 Ground{Cell * 0.5 - 2.0, Cell - 8.0};

Canvas Frame(const Pose& pose, double opacity = 1.0)
{
    Canvas canvas(Cell, Cell, Palette::Ink.WithAlpha(0.0));
    if (opacity >= 1.0)
    {
        DrawCharacter(canvas, Ground, Scale, pose);
        return canvas;
    }
    // Fading as a whole, so the outlines under the fills do not show through.
    Canvas solid(Cell, Cell, Palette::Ink.WithAlpha(0.0));
    DrawCharacter(solid, Ground, Scale, pose);
    canvas.Draw(solid, 0, 0, opacity);
    return canvas;
}

template <class PoseOf> Canvas Cycle(int frames, PoseOf poseOf)
{
    return MakeSheet(frames, 1, Cell, Cell,
                     [&](int i) { return Frame(poseOf(static_cast<double>(i) / frames)); });
}

// Death: the character is startled, squashes and bursts into a puff of feathers that drift to the ground.
// Played backwards the same frames show it forming again.
constexpr int DeathFrames = 9;

struct LooseFeather
{
    Vec2 direction;
    double spin;
    double length;
    Color colour;
    Color shade;
};

Canvas DeathFrame(int i)
{
    Pose pose;
    pose.startled = true;
    pose.wings[0] = 1.9;
    pose.wings[1] = -1.9;
    pose.crestSway = -0.3;
    const double squashes[] = {1.05, 0.82, 0.66, 0.56, 0.5};
    double opacity = 0.0;
    if (i < 5)
    {
        pose.squash = squashes[i];
        pose.lift = i == 0 ? 3.0 : 0.0;
        pose.legs[0] = {0.35 + 0.1 * i, 0.6 + 0.3 * i};
        pose.legs[1] = {-0.35 - 0.1 * i, 0.3 + 0.3 * i};
        opacity = i < 2 ? 1.0 : 1.0 - 0.28 * (i - 1);
    }
    Canvas canvas = i < 5 ? Frame(pose, opacity) : Canvas(Cell, Cell, Palette::Ink.WithAlpha(0.0));
    Painter pen(canvas, Ground, Scale);
    pen.SetOutline(Palette::Ink, 2.0);

    const Vec2 centre{0.0, 32.0};
    if (i >= 2 && i <= 6)
    {
        // The puff: a ring of soft clouds spreading and thinning out.
        const double k = (i - 2) / 4.0;
        const double alpha = 0.85 * (1.0 - k);
        Shape puff = pen.Circle(centre, 12.0 * (1.0 - k));
        for (int j = 0; j < 7; ++j)
        {
            const Vec2 at = centre + FromAngle(Tau * j / 7.0 + 0.3) * (10.0 + 30.0 * k);
            puff = Union(std::move(puff), pen.Circle(at, 9.0 + 5.0 * k));
        }
        // The puff spreads along the ground, not into it.
        const Shape aboveGround = pen.Box({0.0, 62.0}, {70.0, 60.0}, 0.0, 0.0);
        pen.PaintFlat(Intersect(std::move(puff), aboveGround), Palette::Cream.WithAlpha(alpha), 2.0);
    }
    if (i >= 3)
    {
        Rng rng(0x5eed0002u);
        const Color vanes[] = {Palette::Plum, Palette::Rose, Palette::PlumLight, Palette::Mauve};
        const Color shades[] = {Hex(0x3a1f4f), Palette::Mauve, Palette::Plum, Palette::Plum};
        const double burst = std::min(1.0, (i - 2) / 2.5);
        const double fall = std::max(0.0, (i - 4) / 4.0);
        for (int j = 0; j < 8; ++j)
        {
            const double angle = Tau * j / 8.0 + rng.Range(-0.3, 0.3);
            const double reach = rng.Range(26.0, 42.0);
            const double spin = rng.Range(-2.0, 2.0);
            const double length = rng.Range(15.0, 21.0);
            Vec2 at = centre + FromAngle(angle) * (reach * burst);
            // After the burst the feathers sink towards the ground, swaying.
            at.y = Mix(at.y, 12.0 + 3.0 * (j % 3), fall * fall);
            at.x += 5.0 * std::sin(fall * Pi * 1.5 + j) * fall;
            const double turn = angle + spin * burst + 1.4 * fall;
            const Vec2 half = FromAngle(turn) * (length * 0.5);
            // Feathers come to rest on the ground, never below it.
            at.y = std::max(at.y, std::abs(half.y) + 4.5);
            Canvas loose(Cell, Cell, Palette::Ink.WithAlpha(0.0));
            Painter fp(loose, Ground, Scale);
            fp.SetOutline(Palette::Ink, 1.6);
            DrawFeather(fp, at - half, at + half, 4.2, vanes[j % 4], shades[j % 4]);
            canvas.Draw(loose, 0, 0, i == DeathFrames - 1 ? 0.75 : 1.0);
        }
    }
    return canvas;
}

} // namespace

// The player's sprite sheets, one row each, facing right (the game mirrors them to face left).
void AddPlayerSheets(ImageList& out)
{
    out.push_back({"Textures/Idle.png", Cycle(4, Poses::Idle)});
    out.push_back({"Textures/Run.png", Cycle(8, Poses::Run)});
    out.push_back({"Textures/Dance.png", Cycle(12, Poses::Dance)});
    out.push_back({"Textures/Death.png", MakeSheet(DeathFrames, 1, Cell, Cell, DeathFrame)});
}

} // namespace Artgen
