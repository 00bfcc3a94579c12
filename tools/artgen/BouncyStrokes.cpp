#include "Image.h"
#include "Palette.h"
#include "Ribbon.h"

namespace Artgen
{

namespace
{

// Every segment of a bouncy line, corner to corner, shows the whole texture once, 0.4 wide and usually
// one to four units long: a 4 to 1 image that still reads when stretched.
constexpr int Width = 512;
constexpr int Height = 128;
// The collider is 0.1 wide out of the ribbon's 0.4: the elastic band covers the middle quarter.
constexpr double CoreHalf = Height * 0.5 * 0.25;
// A spring wound round the band, a little wider than it.
constexpr double CoilAmplitude = Height * 0.5 * 0.42;
constexpr double WireHalf = 4.5;
constexpr int Coils = 7;

const Palette::Hue& hue = Palette::Bouncy;

struct Wire
{
    double distance; // pixels from the wire's centre line
    double depth;    // cosine of the winding angle: positive where the wire passes in front of the band
    bool front;
};

Wire CoilAt(Vec2 p, const Canvas& canvas)
{
    const double phase = Tau * Coils * p.x / Width;
    const double centre = canvas.Height() * 0.5 + CoilAmplitude * std::sin(phase);
    const double slope = CoilAmplitude * std::cos(phase) * Tau * Coils / Width;
    return {std::abs(p.y - centre) / std::sqrt(1.0 + slope * slope), std::cos(phase), std::cos(phase) > 0.0};
}

Canvas DrawLine(bool activated)
{
    Canvas canvas(Width, Height, hue.glow.WithAlpha(0.0));
    canvas.Shade(
        [&](Vec2 p, Color c)
        {
            const double across = Ribbon::AcrossPixels(p, canvas);
            const double fade = Ribbon::EdgeFade(across, Height * 0.5);
            const Wire wire = CoilAt(p, canvas);
            const double wireCover = Saturate(WireHalf - wire.distance + 0.5);
            const double wireRim = Saturate(WireHalf + 2.0 - wire.distance + 0.5);
            const Color wireInk = activated ? hue.base : Palette::Ink;

            const double glowBase = Ribbon::Gauss(std::max(0.0, across - CoreHalf), activated ? 16.0 : 11.0);
            c = Over(
                c, (activated ? hue.light : hue.glow).WithAlpha((activated ? 0.7 : 0.42) * glowBase * fade));
            if (!wire.front)
            {
                c = Over(c, wireInk.WithAlpha(wireRim * fade));
                c = Over(c, (activated ? hue.light : hue.dark).WithAlpha(wireCover * fade));
            }
            c = Over(c,
                     (activated ? hue.base : Palette::Ink).WithAlpha(Ribbon::Band(across, CoreHalf + 2.5)));
            const double t = across / CoreHalf;
            Color band = Mix(activated ? Palette::White : hue.light, activated ? hue.light : hue.base,
                             SmoothStep(0.0, 0.6, t));
            band = Mix(band, activated ? hue.base : hue.dark, SmoothStep(0.6, 1.0, t));
            band.a = (activated ? 0.8 : 1.0) * Ribbon::Band(across, CoreHalf);
            c = Over(c, band);
            if (wire.front)
            {
                c = Over(c, wireInk.WithAlpha(wireRim * fade));
                const double shine = SmoothStep(WireHalf, 0.0, wire.distance);
                const Color metal =
                    Mix(activated ? hue.light : hue.light, activated ? Palette::White : hue.pale, shine);
                c = Over(c, metal.WithAlpha(wireCover * fade));
            }
            return c;
        });
    return canvas;
}

// Added on top of the preview: a glowing edge round the band and along the spring, black elsewhere.
Canvas DrawContour()
{
    Canvas canvas(Width, Height, Palette::Black.WithAlpha(0.0));
    canvas.Shade(
        [&](Vec2 p, Color)
        {
            const double across = Ribbon::AcrossPixels(p, canvas);
            const double fade = Ribbon::EdgeFade(across, Height * 0.5);
            const Wire wire = CoilAt(p, canvas);
            const double rim = Ribbon::Gauss(across - (CoreHalf + 1.5), 3.5);
            const double halo = Ribbon::Gauss(std::max(0.0, across - CoreHalf), 18.0);
            const double coil =
                Ribbon::Gauss(wire.distance, 6.0) * (0.35 + 0.35 * SmoothStep(-0.4, 0.4, wire.depth));
            const double intensity = (0.8 * rim + 0.4 * halo + coil + 0.1) * fade;
            return Ribbon::Additive(Mix(hue.glow, hue.pale, 0.55 * rim + 0.4 * coil), intensity);
        });
    return canvas;
}

} // namespace

// Textures of the bouncy stroke's ribbon: a blue elastic band with a spring wound round it.
void AddBouncyStrokes(ImageList& out)
{
    out.push_back({"Textures/UI/FX_BouncyLine.png", DrawLine(false)});
    out.push_back({"Textures/UI/FX_BouncyLineActivated.png", DrawLine(true)});
    out.push_back({"Textures/UI/FX_BouncyLineContourADD.png", DrawContour()});
}

} // namespace Artgen
