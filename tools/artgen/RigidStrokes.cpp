#include "Image.h"
#include "Palette.h"
#include "Ribbon.h"

namespace Artgen
{

namespace
{

// The rigid ribbon repeats every 20 sampled segments, about 2 world units, and is 0.25 wide: 8 to 1.
constexpr int Width = 512;
constexpr int Height = 64;
// The collider is 0.1 wide out of the ribbon's 0.25: the solid rod covers the middle 40 percent.
constexpr double CoreHalf = Height * 0.5 * 0.4;

const Palette::Hue& hue = Palette::Rigid;

double U(Vec2 p)
{
    return p.x / Width;
}

// Tube shading across the rod (t = 0 centre, 1 rim) with a faint diagonal grain that tiles along u.
Color RodColour(Vec2 p, double t, bool activated)
{
    const Color centre = activated ? Palette::White : hue.pale;
    const Color mid = activated ? hue.pale : hue.light;
    const Color rim = activated ? hue.light : hue.dark;
    Color c = Mix(centre, mid, SmoothStep(0.0, 0.45, t));
    c = Mix(c, activated ? hue.light : hue.base, SmoothStep(0.35, 0.8, t));
    c = Mix(c, rim, SmoothStep(0.75, 1.0, t));
    const double grain = 0.5 + 0.5 * std::cos(Tau * (24.0 * U(p) + 1.6 * p.y / Height));
    c = Mix(c, hue.dark, (activated ? 0.0 : 0.1) * grain * SmoothStep(0.15, 0.6, t));
    return c;
}

Canvas DrawLine(bool activated)
{
    Canvas canvas(Width, Height, hue.glow.WithAlpha(0.0));
    canvas.Shade(
        [&](Vec2 p, Color c)
        {
            const double across = Ribbon::AcrossPixels(p, canvas);
            const double fade = Ribbon::EdgeFade(across, Height * 0.5);
            const double outside = std::max(0.0, across - CoreHalf);
            const double glow =
                (activated ? 0.75 : 0.45) * Ribbon::Gauss(outside, activated ? 10.0 : 7.0) * fade;
            c = Over(c, (activated ? hue.light : hue.glow).WithAlpha(glow));
            c = Over(c, (activated ? hue.base : hue.deep).WithAlpha(Ribbon::Band(across, CoreHalf + 2.5)));
            Color rod = RodColour(p, across / CoreHalf, activated);
            if (activated)
            {
                // Dashes running along the middle of the preview: the stroke is not solid yet.
                const double phase = std::fmod(16.0 * U(p), 1.0);
                const double dash = SmoothStep(0.0, 0.08, phase) * (1.0 - SmoothStep(0.55, 0.63, phase));
                rod = Mix(rod, Palette::White, 0.8 * dash * Ribbon::Band(across, CoreHalf * 0.35));
                rod.a = 0.82;
            }
            rod.a *= Ribbon::Band(across, CoreHalf);
            return Over(c, rod);
        });
    return canvas;
}

// Added on top of the preview: a hot rim along both edges of the rod and a wide soft halo, black elsewhere.
Canvas DrawContour()
{
    Canvas canvas(Width, Height, Palette::Black.WithAlpha(0.0));
    canvas.Shade(
        [&](Vec2 p, Color)
        {
            const double across = Ribbon::AcrossPixels(p, canvas);
            const double fade = Ribbon::EdgeFade(across, Height * 0.5);
            const double rim = Ribbon::Gauss(across - (CoreHalf + 1.5), 2.6);
            const double halo = Ribbon::Gauss(std::max(0.0, across - CoreHalf), 9.0);
            const double shimmer = 0.8 + 0.2 * std::cos(Tau * 8.0 * U(p));
            const double intensity = (0.85 * rim + 0.45 * halo * shimmer + 0.12) * fade;
            const Color colour = Mix(hue.glow, hue.pale, 0.6 * rim);
            return Ribbon::Additive(colour, intensity);
        });
    return canvas;
}

} // namespace

// Textures of the rigid stroke's ribbon: the finished line, the preview while drawing and its additive rim.
void AddRigidStrokes(ImageList& out)
{
    out.push_back({"Textures/UI/FX_RigidLine.png", DrawLine(false)});
    out.push_back({"Textures/UI/FX_RigidLineActivated.png", DrawLine(true)});
    out.push_back({"Textures/UI/FX_RigidLineContourADD.png", DrawContour()});
}

} // namespace Artgen
