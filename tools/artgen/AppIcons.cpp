#include "Character.h"
#include "Image.h"
#include "Painter.h"
#include "Palette.h"
#include "Poses.h"

#include <string>

namespace Artgen
{

namespace
{

// The character standing on a disc of the evening sky, so that it reads on light and dark menus alike.
Canvas DrawAppIcon(int size)
{
    Canvas canvas(size, size, Palette::Ink.WithAlpha(0.0));
    const double s = size;
    const Vec2 centre{s * 0.5, s * 0.5};
    {
        Painter pen(canvas, {0.0, s}, 1.0);
        pen.SetOutline(Palette::Ink, s / 64.0);
        pen.Paint(pen.Circle({s * 0.5, s * 0.5}, s * 0.47), Palette::SkyLow);
        pen.PaintFlat(pen.Circle({s * 0.66, s * 0.64}, s * 0.17), Palette::Sun.WithAlpha(0.8));
    }
    const double scale = s * 0.7 / CharacterHeight;
    DrawCharacter(canvas, {centre.x - s * 0.02, s * 0.88}, scale, Poses::Idle(0.0));
    return canvas;
}

} // namespace

// The application icon in the sizes the desktop's icon theme asks for.
void AddAppIcons(ImageList& out)
{
    for (int size : {48, 128, 256})
        out.push_back({"Icons/oremba_" + std::to_string(size) + ".png", DrawAppIcon(size)});
}

} // namespace Artgen
