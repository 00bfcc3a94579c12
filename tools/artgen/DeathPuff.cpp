#include "Feather.h"
#include "Image.h"
#include "Painter.h"
#include "Palette.h"

namespace Artgen
{

namespace
{

// One of the character's own small feathers, plum like its back, for the puff where it dies.
Canvas PuffFeather()
{
    constexpr int W = 32, H = 48;
    Canvas canvas(W, H, Palette::White.WithAlpha(0.0));
    Painter pen(canvas, {16, 24}, 1.0);
    pen.SetOutline(Palette::Ink, 1.2);
    DrawFeather(pen, {-4, -19}, {4, 20}, 6.5, Palette::Mauve, Palette::Plum);
    return canvas;
}

} // namespace

// The feather that the death's puff throws out.
void AddDeathPuff(ImageList& out)
{
    out.push_back({"Textures/Puff_Feather.png", PuffFeather()});
}

} // namespace Artgen
