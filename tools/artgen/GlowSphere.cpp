#include "Image.h"
#include "Palette.h"

namespace Artgen
{

// The glow particle that trails the cursor while drawing: white, so the emitter's colour tints it, with
// a bright core and a soft falloff that reaches zero before the image border.
void AddGlowSphere(ImageList& out)
{
    constexpr int Size = 64;
    const Vec2 c{Size * 0.5, Size * 0.5};
    Canvas canvas(Size, Size, Palette::White.WithAlpha(0.0));
    canvas.Shade(
        [&](Vec2 p, Color)
        {
            const double r = Length(p - c) / (Size * 0.5 - 1.0);
            const double core = std::exp(-r * r * 18.0);
            const double halo = std::exp(-r * r * 4.0);
            const double falloff = 1.0 - SmoothStep(0.7, 1.0, r);
            return Palette::White.WithAlpha(Saturate((0.55 * core + 0.6 * halo) * falloff));
        });
    out.push_back({"Textures/UI/GlowSphere.png", std::move(canvas)});
}

} // namespace Artgen
