#include "Image.h"
#include "Palette.h"
#include "Ribbon.h"
#include "Sdf.h"

#include <algorithm>

namespace Artgen
{

namespace
{

const Palette::Hue& hue = Palette::Chain;

// One link of a chain between two joints, x along the chain. Each end carries half of the next link seen
// edge-on, so neighbouring quads join into whole links; the flat ring in the middle is drawn over them.
struct LinkShape
{
    Vec2 centre;
    Vec2 ringRadii;
    double ringHalf;
    double barHalf;
    double barReach;
    double width;

    double Ring(Vec2 p) const { return Sdf::Shell(Sdf::Ellipse(p, centre, ringRadii, 0.0), ringHalf); }
    double Bars(Vec2 p) const
    {
        return std::min(
            Sdf::Segment(p, {-barHalf * 4.0, centre.y}, {barReach, centre.y}, barHalf),
            Sdf::Segment(p, {width - barReach, centre.y}, {width + barHalf * 4.0, centre.y}, barHalf));
    }
};

Color Metal(double yFromTop, double height, bool activated)
{
    const double t = yFromTop / height;
    if (activated)
    {
        return Mix(Palette::White, hue.light, SmoothStep(0.2, 0.9, t));
    }
    Color c = Mix(hue.pale, hue.light, SmoothStep(0.15, 0.35, t));
    c = Mix(c, hue.base, SmoothStep(0.35, 0.6, t));
    return Mix(c, hue.dark, SmoothStep(0.6, 0.95, t));
}

// The solid links of the finished chain: one instance per link body, 0.2 wide and about as long.
Canvas DrawLink()
{
    constexpr int Size = 64;
    const LinkShape link{{Size * 0.5, Size * 0.5}, {21.0, 15.5}, 4.6, 5.6, 19.0, Size};
    Canvas canvas(Size, Size, Palette::Ink.WithAlpha(0.0));
    const auto paintPart = [&](auto&& shape, double top, double bottom)
    {
        canvas.Fill(
            Rect{}, [&](Vec2 p) { return shape(p) - 1.8; }, [](Vec2) { return Palette::Ink; });
        canvas.Fill(Rect{}, shape, [&](Vec2 p) { return Metal(p.y - top, bottom - top, false); });
    };
    paintPart([&](Vec2 p) { return link.Bars(p); }, link.centre.y - link.barHalf,
              link.centre.y + link.barHalf);
    paintPart([&](Vec2 p) { return link.Ring(p); }, link.centre.y - link.ringRadii.y - link.ringHalf,
              link.centre.y + link.ringRadii.y + link.ringHalf);
    // A glint along the top of the ring.
    canvas.Fill(
        Rect{},
        [&](Vec2 p) {
            return std::max(Sdf::Segment(p, {22.0, 13.6}, {42.0, 13.6}, 1.3), link.Ring(p) + 1.0);
        },
        [](Vec2) { return Palette::White.WithAlpha(0.85); });
    return canvas;
}

// The preview and its additive glow: a thin, bright version of the link on a quad half as wide.
Canvas DrawPreviewLink(bool contour)
{
    constexpr int Width = 64;
    constexpr int Height = 32;
    const LinkShape link{{Width * 0.5, Height * 0.5}, {22.0, 7.5}, 2.2, 2.6, 13.0, Width};
    Canvas canvas(Width, Height, (contour ? Palette::Black : hue.glow).WithAlpha(0.0));
    canvas.Shade(
        [&](Vec2 p, Color c)
        {
            const double d = std::min(link.Ring(p), link.Bars(p));
            const double fade = Ribbon::EdgeFade(std::abs(p.y - Height * 0.5), Height * 0.5);
            if (contour)
            {
                const double rim = Ribbon::Gauss(d - 0.5, 2.2);
                const double halo = Ribbon::Gauss(std::max(0.0, d), 6.0);
                return Ribbon::Additive(Mix(hue.glow, hue.pale, 0.6 * rim), (0.8 * rim + 0.45 * halo) * fade);
            }
            c = Over(c, hue.glow.WithAlpha(0.6 * Ribbon::Gauss(std::max(0.0, d), 5.0) * fade));
            c = Over(c, hue.base.WithAlpha(Saturate(1.0 - d + 0.5)));
            return Over(c, Metal(p.y - 6.0, 20.0, true).WithAlpha(0.9 * Saturate(-d + 0.5)));
        });
    return canvas;
}

} // namespace

// Textures of the chain stroke: the link drawn once per chain link, and the preview's look and glow.
void AddChainStrokes(ImageList& out)
{
    out.push_back({"Textures/UI/FX_ChainLine.png", DrawLink()});
    out.push_back({"Textures/UI/FX_ChainLineActivated.png", DrawPreviewLink(false)});
    out.push_back({"Textures/UI/FX_ChainLine_ContourAdd.png", DrawPreviewLink(true)});
}

} // namespace Artgen
