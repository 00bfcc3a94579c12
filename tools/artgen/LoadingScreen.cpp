#include "Character.h"
#include "Image.h"
#include "LoadingBackground.h"
#include "Painter.h"
#include "Palette.h"
#include "Poses.h"
#include "Sheet.h"

#include <cmath>

namespace Artgen
{

namespace
{

// A note of music drawn in the painter's units with its head at c.
void DrawNote(Painter& pen, Vec2 c, double size, bool pair)
{
    const Shape head = pen.Ellipse(c, {size * 0.5, size * 0.36}, 0.45);
    const Vec2 stemTop = c + Vec2{size * 0.42, size * 1.7};
    Shape note = Union(head, pen.Capsule(c + Vec2{size * 0.42, 0.0}, stemTop, size * 0.09));
    if (pair)
    {
        const Vec2 c2 = c + Vec2{size * 1.2, size * 0.3};
        note =
            Union(std::move(note), Union(pen.Ellipse(c2, {size * 0.5, size * 0.36}, 0.45),
                                         pen.Capsule(c2 + Vec2{size * 0.42, 0.0},
                                                     stemTop + Vec2{size * 1.2, size * 0.3}, size * 0.09)));
        note =
            Union(std::move(note), pen.Capsule(stemTop, stemTop + Vec2{size * 1.2, size * 0.3}, size * 0.22));
    }
    else
    {
        note = Union(std::move(note),
                     pen.Tapered(stemTop, stemTop + Vec2{size * 0.6, -size * 0.7}, size * 0.2, size * 0.08));
    }
    pen.Paint(note, Palette::Cream);
}

constexpr int FluteCell = 256;
constexpr int FluteFrames = 12;

// One frame of the runner: the run cycle with the flute, notes rising behind it.
Canvas FluteFrame(int i)
{
    const double t = static_cast<double>(i) / FluteFrames;
    Canvas canvas(FluteCell, FluteCell, Palette::Ink.WithAlpha(0.0));
    // The top of the quad leaves the window at the default size: keep the character in the lower part.
    constexpr double Scale = 1.55;
    const Vec2 ground{FluteCell * 0.5 - 18.0, FluteCell - 12.0};
    const Pose pose = Poses::FluteRun(t);
    DrawCharacter(canvas, ground, Scale, pose);

    Painter pen(canvas, ground, Scale);
    pen.SetOutline(Palette::Ink, 2.0);
    const Vec2 bell = FluteBell(pose);
    for (int k = 0; k < 3; ++k)
    {
        // Each note is born at the bell and rises in front of the beak over one cycle, so the loop is
        // seamless.
        const double s = std::fmod(t + k / 3.0, 1.0);
        const double fade = std::sin(Pi * s);
        const Vec2 at = bell + Vec2{-4.0 - 14.0 * s + 6.0 * std::sin(Tau * s * 1.5), 10.0 + 78.0 * s};
        Canvas note(FluteCell, FluteCell, Palette::Ink.WithAlpha(0.0));
        Painter np(note, ground, Scale);
        np.SetOutline(Palette::Ink, 1.8);
        DrawNote(np, at, 9.0 + 3.0 * s, k == 1);
        canvas.Draw(note, 0, 0, Saturate(fade * 1.6));
    }
    return canvas;
}

} // namespace

// The loading screen: a dusk landscape behind a runner playing the flute on a branch.
void AddLoadingScreen(ImageList& out)
{
    out.push_back({"Textures/MSC/OLD/1_MSC_M_BirdLT.png", DrawLoadingBackground()});
    out.push_back(
        {"Animations/3_plumas/FluteRun_SP_3.png", MakeSheet(4, 3, FluteCell, FluteCell, FluteFrame)});
}

} // namespace Artgen
