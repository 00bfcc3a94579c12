#include "Character.h"
#include "Feather.h"
#include "Image.h"
#include "Palette.h"
#include "Poses.h"
#include "Rng.h"
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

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

Canvas DeathFrame(int i, int feathers)
{
    Pose pose;
    pose.feathers = feathers;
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
    out.push_back({"Textures/Death.png",
                   MakeSheet(DeathFrames, 1, Cell, Cell, [](int i) { return DeathFrame(i, 0); })});
}

namespace
{

// The jump over 16 frames: crouch (0-3), push off and stretch (4-7), tuck into the airborne pose that
// the game holds on frame 12 (8-12), and open up for the landing (13-15).
Pose Jump(int i, bool dance)
{
    Pose pose;
    if (i < 4)
    {
        const double k = i / 3.0;
        pose.squash = 1.0 - 0.16 * k;
        pose.lean = 0.15 * k;
        pose.legs[0] = {0.35 * k, 0.2 + 1.0 * k};
        pose.legs[1] = {-0.2 * k, 0.2 + 0.9 * k};
        pose.wings[0] = 0.15 - 0.5 * k;
        pose.wings[1] = -0.1 - 0.5 * k;
    }
    else if (i < 8)
    {
        const double k = (i - 4) / 3.0;
        pose.squash = 1.08 + 0.04 * k;
        pose.lift = 4.0 + 10.0 * k;
        pose.lean = 0.1;
        pose.legs[0] = {-0.2, 0.1};
        pose.legs[1] = {-0.35, 0.15};
        pose.wings[0] = 1.2 + 0.9 * k;
        pose.wings[1] = -1.2 - 0.9 * k;
        pose.crestSway = 0.35 * k;
    }
    else if (i <= 12)
    {
        const double k = (i - 8) / 4.0;
        pose.lift = 14.0 + 4.0 * k;
        pose.squash = 1.1 - 0.08 * k;
        pose.lean = 0.1 + 0.1 * k;
        pose.legs[0] = {0.6 * k, 0.3 + 1.3 * k};
        pose.legs[1] = {0.3 * k, 0.5 + 1.3 * k};
        pose.wings[0] = 2.1 - 0.6 * k;
        pose.wings[1] = -2.1 + 0.6 * k;
        pose.crestSway = 0.35 + 0.1 * k;
        pose.tailSway = -0.2 * k;
    }
    else
    {
        const double k = (i - 12) / 3.0;
        pose.lift = 18.0 * (1.0 - k);
        pose.legs[0] = {0.6 - 0.5 * k, 1.6 - 1.3 * k};
        pose.legs[1] = {0.3 - 0.4 * k, 1.8 - 1.5 * k};
        pose.wings[0] = 1.5 - 1.1 * k;
        pose.wings[1] = -1.5 + 1.1 * k;
        pose.crestSway = 0.45 * (1.0 - k);
    }
    if (dance)
    {
        // Drawing: the wings beat above the head the whole jump.
        const double beat = std::sin(Tau * i / 8.0);
        pose.wings[0] = 2.4 + 0.4 * beat;
        pose.wings[1] = -2.4 + 0.4 * beat;
        pose.headTilt = -0.15;
    }
    return pose;
}

// Running while drawing: the legs run, the wings keep the dance's beat held high.
Pose DanceRun(double t)
{
    Pose pose = Poses::Run(t);
    const double beat = std::sin(2.0 * Tau * t);
    pose.wings[0] = 2.2 + 0.4 * beat;
    pose.wings[1] = -2.2 + 0.4 * beat;
    pose.lean = 0.12;
    pose.headTilt = -0.12;
    return pose;
}

// The level's opening: the character wakes, shakes its feathers and stretches its wings.
Pose BeginLevel(int i)
{
    Pose pose = Poses::Idle(0.0);
    const double t = i / 11.0;
    if (i < 3)
    {
        pose.squash = 0.86 + 0.04 * i;
        pose.blink = 1.0 - 0.4 * i;
        pose.headTilt = 0.35 - 0.1 * i;
    }
    else if (i < 8)
    {
        const double shake = std::sin(Pi * (i - 3));
        pose.lean = 0.12 * shake;
        pose.crestSway = 0.45 * shake;
        pose.tailSway = -0.4 * shake;
        pose.squash = 1.02;
    }
    else
    {
        const double k = (i - 8) / 3.0;
        pose.wings[0] = 0.15 + 2.2 * std::sin(Pi * k);
        pose.wings[1] = -0.1 - 2.2 * std::sin(Pi * k);
        pose.squash = 1.0 + 0.08 * std::sin(Pi * k);
        pose.headTilt = -0.2 * std::sin(Pi * k);
    }
    (void)t;
    return pose;
}

// A feather won: two little hops with the wings flung up, then a proud stand.
Pose Celebration(int i)
{
    Pose pose;
    const double hop = std::sin(Pi * std::fmod(i / 5.0, 1.0));
    if (i < 10)
    {
        pose.lift = 12.0 * hop;
        pose.squash = 1.0 + 0.08 * hop;
        pose.wings[0] = 2.5 - 0.3 * hop;
        pose.wings[1] = -2.5 + 0.3 * hop;
        pose.legs[0] = {0.4 * hop, 0.2 + 1.0 * hop};
        pose.legs[1] = {0.2 * hop, 0.3 + 1.0 * hop};
        pose.crestSway = 0.3 * hop;
        pose.headTilt = -0.25;
    }
    else
    {
        pose.wings[0] = 0.6;
        pose.wings[1] = -0.6;
        pose.headTilt = -0.3;
        pose.blink = 1.0;
    }
    return pose;
}

template <class PoseOfFrame> Canvas Strip(int frames, int feathers, PoseOfFrame poseOf)
{
    return MakeSheet(frames, 1, Cell, Cell,
                     [&](int i)
                     {
                         Pose pose = poseOf(i);
                         pose.feathers = feathers;
                         return Frame(pose);
                     });
}

} // namespace

// The animation states' sheets, one set per number of feathers won (0 to 3), each in a folder of its
// own: "Animations/<n>_plumas/<State>_SP_<n>.png".
void AddFeatherSheets(ImageList& out)
{
    for (int n = 0; n < 4; ++n)
    {
        const std::string folder = "Animations/" + std::to_string(n) + "_plumas/";
        const std::string suffix = "_SP_" + std::to_string(n) + ".png";
        const auto cycle = [](int frames, Pose (*poseOf)(double))
        { return [frames, poseOf](int i) { return poseOf(static_cast<double>(i) / frames); }; };
        out.push_back({folder + "Idle" + suffix, Strip(4, n, cycle(4, Poses::Idle))});
        out.push_back({folder + "Run" + suffix, Strip(8, n, cycle(8, Poses::Run))});
        out.push_back({folder + "Jump" + suffix, Strip(16, n, [](int i) { return Jump(i, false); })});
        out.push_back({folder + "Die" + suffix,
                       MakeSheet(DeathFrames, 1, Cell, Cell, [n](int i) { return DeathFrame(i, n); })});
        out.push_back({folder + "DanceIdle" + suffix, Strip(12, n, cycle(12, Poses::Dance))});
        out.push_back({folder + "DanceRun" + suffix, Strip(8, n, cycle(8, DanceRun))});
        out.push_back({folder + "DanceJump" + suffix, Strip(16, n, [](int i) { return Jump(i, true); })});
        out.push_back({folder + "BeginLevel" + suffix, Strip(12, n, BeginLevel)});
        out.push_back({folder + "Celebration" + suffix, Strip(12, n, Celebration)});
    }
}

} // namespace Artgen
