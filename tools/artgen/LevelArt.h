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

} // namespace Artgen::LevelArt
