#include "Image.h"
#include "Palette.h"
#include "Sdf.h"

namespace Artgen
{

// The fallback texture of every quad: an opaque light tile, lighter in the middle, with a thin rose frame
// so that a quad drawn with it is always visible and its edges can be told apart.
void AddBasicTexture(ImageList& out)
{
    constexpr int Size = 128;
    Canvas canvas(Size, Size, Palette::Cream);
    const Vec2 centre{Size * 0.5, Size * 0.5};
    const Color edgeTint = Hex(0xf7d6e4);
    canvas.Shade(
        [&](Vec2 p, Color)
        {
            const double d = Length((p - centre) / (Size * 0.5));
            return Mix(Palette::Cream, edgeTint, SmoothStep(0.2, 1.35, d));
        });
    const auto frame = [&](double inset, double corner)
    {
        return [=](Vec2 p) {
            return Sdf::Box(p, centre, Vec2{Size * 0.5 - inset, Size * 0.5 - inset}, 0.0, corner);
        };
    };
    const auto inner = frame(7.0, 6.0);
    canvas.Fill([&](Vec2 p) { return Sdf::Shell(inner(p), 1.0); }, Palette::Rose.WithAlpha(0.8));
    const auto outer = frame(1.5, 0.0);
    canvas.Fill([&](Vec2 p) { return Sdf::Shell(outer(p), 1.5); }, Palette::Mauve.WithAlpha(0.55));
    out.push_back({"Textures/Basic.png", std::move(canvas)});
}

} // namespace Artgen
