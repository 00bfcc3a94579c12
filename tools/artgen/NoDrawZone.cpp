#include "Image.h"
#include "Palette.h"

#include <cmath>

namespace Artgen
{

// The pattern a no-draw zone multiplies the scene by: white leaves the scene as it is, so the zone shows
// the blurred scene crossed by soft plum hatching with a darker frame. It repeats cleanly: the stripes
// run at 45 degrees with a period that divides the size.
void AddNoDrawZone(ImageList& out)
{
    constexpr int Size = 128;
    constexpr double Period = 32.0;
    constexpr double Frame = 6.0;
    const Color stripe = Mix(Palette::White, Palette::PlumLight, 0.35);
    const Color edge = Mix(Palette::White, Palette::Plum, 0.55);
    Canvas canvas(Size, Size, Palette::White);
    canvas.Shade(
        [&](Vec2 p, Color)
        {
            const double phase = std::fmod(p.x + p.y, Period) / Period;
            const double band = std::abs(phase - 0.5) * 2.0; // 0 in the middle of a stripe, 1 between
            const double hatch = 1.0 - SmoothStep(0.25, 0.45, 1.0 - band);
            Color c = Mix(stripe, Palette::White, hatch);
            const double border = std::min(std::min(p.x, p.y), std::min(Size - p.x, Size - p.y));
            const double framing = 1.0 - SmoothStep(Frame - 1.5, Frame + 1.5, border);
            return Mix(c, edge, framing);
        });
    out.push_back({"Textures/UI/NoDrawZone.png", std::move(canvas)});
}

} // namespace Artgen
