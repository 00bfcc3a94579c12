#pragma once

#include "Image.h"
#include "Palette.h"
#include "Sdf.h"

#include <array>
#include <cmath>

// Pieces the level art draws alike in every level, each level with its own numbers and colours.
namespace Artgen::LevelArt
{

// How far p lies from centre in units of the ellipse radii: 1 on the ellipse.
inline double EllipseRadius(Vec2 p, Vec2 centre, Vec2 radii)
{
    return Length((p - centre) / radii);
}

// A ring of light on the floor seen from the side, a beam rising from it: at p, the ring's own
// strength and the opacity of ring and beam together. The ring lies at 0.8 of the radii around
// centre; the beam narrows by `beamNarrowing` across and fades from the ring's height to the top.
struct PadLight
{
    double ring;
    double alpha;
};
inline PadLight RingPad(Vec2 p, Vec2 centre, Vec2 radii, double beamNarrowing, double beamStrength)
{
    const Vec2 d = (p - centre) / radii;
    const double r = Length(d);
    const double ring = std::exp(-std::pow((r - 0.8) * 6.0, 2.0));
    const double beam = Saturate(1.0 - std::fabs(d.x) * beamNarrowing) * Saturate(p.y / centre.y) * beamStrength;
    return {ring, Saturate(ring + beam)};
}

// The checkpoint's banner on a wooden pole from `poleTop` down to `poleFoot`: the banner's corners
// start at the pole, shaded from the chain's light colour there to `far` 40 pixels out.
inline void DrawBanner(Canvas& canvas, Vec2 poleTop, Vec2 poleFoot, const std::array<Vec2, 4>& banner, Color far)
{
    canvas.Fill([&](Vec2 p) { return Sdf::Segment(p, poleTop, poleFoot, 3.0); }, Palette::WoodDark);
    canvas.Fill(
        Rect{}, [&](Vec2 p) { return Sdf::Polygon(p, banner); },
        [&](Vec2 p) { return Mix(Palette::Chain.light, far, Saturate((p.x - banner[0].x) / 40.0)); });
}

// A checkpoint flag 64 x 128 on a pole standing at x = `poleX`: before it is reached, a furled grey
// banner hangs low under a dark stone knob (nothing on it burns, so it never reads as a torch);
// reached, the banner flies at the top in the chain's colours under a bright star with a halo.
inline Canvas CheckpointFlag(double poleX, bool reached, Color far)
{
    Canvas canvas(64, 128, Palette::White.WithAlpha(0.0));
    const Vec2 knob{poleX, 12.0};
    if (reached)
    {
        canvas.Fill(Rect{}, [&](Vec2 p) { return Sdf::Circle(p, knob, 12.0); },
                    [](Vec2) { return Palette::Sun.WithAlpha(0.35); }, 8.0);
        const double y = 16.0;
        DrawBanner(canvas, {poleX, 10}, {poleX, 124},
                   {Vec2{poleX + 3, y}, Vec2{60, y + 8}, Vec2{52, y + 22}, Vec2{poleX + 3, y + 32}}, far);
        const std::array<Vec2, 5> star{Vec2{knob.x, knob.y - 7}, Vec2{knob.x + 6.5, knob.y - 2},
                                       Vec2{knob.x + 4, knob.y + 6}, Vec2{knob.x - 4, knob.y + 6},
                                       Vec2{knob.x - 6.5, knob.y - 2}};
        canvas.Fill([&](Vec2 p) { return Sdf::Polygon(p, star); }, Palette::Sun);
        return canvas;
    }
    canvas.Fill([&](Vec2 p) { return Sdf::Segment(p, {poleX, 10}, {poleX, 124}, 3.0); }, Palette::WoodDark);
    const std::array<Vec2, 4> furled{Vec2{poleX + 2, 70}, Vec2{poleX + 16, 74}, Vec2{poleX + 12, 104},
                                     Vec2{poleX + 2, 108}};
    canvas.Fill(Rect{}, [&](Vec2 p) { return Sdf::Polygon(p, furled); },
                [](Vec2 p) { return Mix(Palette::StoneLight, Palette::Stone, Saturate((p.y - 70.0) / 38.0)); });
    canvas.Fill([&](Vec2 p) { return Sdf::Circle(p, knob, 4.5); }, Palette::StoneDark);
    return canvas;
}

} // namespace Artgen::LevelArt
