/*
 * Paints the loading picture from back to front onto one canvas: sky, stars, sun, moon and clouds,
 * then hills with trees, birds, and the branch with its leaves. Later steps cover earlier ones, so
 * the order of the calls sets the depth. Positions are mostly fractions of the picture's width and
 * height, turned into pixels where they are used. Each scattered group draws from its own
 * generator with a fixed seed, so changing one group leaves the others alone. Birds and branch go
 * through a Painter, whose y axis points up, while the rest works directly in canvas pixels.
 */
#include "LoadingBackground.h"

#include "Painter.h"
#include "Palette.h"
#include "Rng.h"
#include "Sdf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Artgen
{

namespace
{

// The background fills the window (16:9). The runner is drawn on a 2 x 2 unit quad whose centre the scene
// puts at about (0.87, 0.13) of the default 960 x 540 window from its top-left corner, 37 percent of the
// window high: the picture gives it a branch to run on there, in front of the moon.
constexpr int Width = 1920;
constexpr int Height = 1080;
// This is y = 329.4 in pixels. Changing it moves the main bough only: the side twig, the upright
// limb and the leaf clusters in DrawBranch have fractions of their own.
constexpr double BranchTop = 0.305 * Height;
const Vec2 MoonCentre{0.865 * Width, 0.15 * Height};
constexpr double MoonRadius = 0.15 * Height;

// Blends five colours from top to bottom. Neighbouring ranges overlap, such as 0.25 to 0.32, so no
// flat band shows between two blends. Halfway down, t = 0.5 has finished the first blend, is about
// 93 percent through the second and has not begun the third.
Color SkyAt(double y)
{
    const double t = y / Height;
    Color c = Mix(Palette::SkyTop, Palette::SkyHigh, SmoothStep(0.0, 0.32, t));
    c = Mix(c, Palette::SkyMid, SmoothStep(0.25, 0.55, t));
    c = Mix(c, Palette::SkyLow, SmoothStep(0.5, 0.72, t));
    return Mix(c, Palette::Horizon, SmoothStep(0.68, 0.82, t));
}

// A ridge line as a sum of a few sines: y of the hill top at column x.
double Ridge(double x, double base, double amplitude, double seed)
{
    // The three weights add up to 1, so the line stays within base plus or minus amplitude. With
    // base 950.4 and amplitude 54 it runs between 896.4 and 1004.4.
    const double u = x / Width;
    return base - amplitude * (0.55 * std::sin(u * 5.1 + seed) + 0.3 * std::sin(u * 11.7 + seed * 2.3) +
                               0.15 * std::sin(u * 23.0 + seed * 0.7));
}

void DrawSky(Canvas& canvas)
{
    const Vec2 sun{0.27 * Width, 0.74 * Height};
    canvas.Shade(
        [&](Vec2 p, Color)
        {
            Color c = SkyAt(p.y);
            // Light from the setting sun and the rising moon.
            const double sunGlow = std::exp(-Dot((p - sun) / Vec2{0.55 * Width, 0.35 * Height},
                                                 (p - sun) / Vec2{0.55 * Width, 0.35 * Height}));
            // The glow is strongest at the sun, with a share of 0.55, and falls to 0.55 / e = 0.2
            // at 0.55 * Width to the side or 0.35 * Height up or down.
            c = Mix(c, Palette::Sun, 0.55 * sunGlow);
            const double moonGlow = std::exp(-std::pow(Length(p - MoonCentre) / (2.6 * MoonRadius), 2.0));
            c = Mix(c, Hex(0xc9a3d8), 0.45 * moonGlow);
            return c;
        });

    Rng rng(0x5eed0001u);
    for (int i = 0; i < 140; ++i)
    {
        // The order of the draws is part of the picture: an extra draw here would move every later
        // star. The power crowds stars towards the top, as a draw of 0.5 lands at 0.165 of the
        // height rather than 0.25.
        const Vec2 at{rng.Range(0.0, Width), std::pow(rng.Uniform(), 1.6) * 0.5 * Height};
        const double r = rng.Range(0.9, 2.4);
        const double fade = 1.0 - SmoothStep(0.1 * Height, 0.5 * Height, at.y);
        const double alpha = rng.Range(0.35, 0.95) * fade;
        canvas.Fill(
            Rect::Around(at, r * 5.0), [&](Vec2 p) { return Sdf::Circle(p, at, r); },
            [&](Vec2) { return Palette::Cream.WithAlpha(alpha); }, 1.3);
        // Radii run from 0.9 to 2.4, so about one star in five gets a cross.
        if (r > 2.1)
        {
            // The brightest stars twinkle with a small cross.
            canvas.Fill(
                Rect::Around(at, r * 5.0),
                [&](Vec2 p) {
                    return std::min(Sdf::Box(p, at, {r * 4.0, 0.5}, 0.0, 0.5),
                                    Sdf::Box(p, at, {0.5, r * 4.0}, 0.0, 0.5));
                },
                [&](Vec2) { return Palette::Cream.WithAlpha(alpha * 0.6); }, 1.5);
        }
    }

    // Sun, half sunk behind the hills.
    canvas.Fill(
        Rect::Around(sun, 0.12 * Height), [&](Vec2 p) { return Sdf::Circle(p, sun, 0.105 * Height); },
        [&](Vec2 p)
        { return Mix(Palette::Sun, Palette::Horizon, Saturate((p.y - sun.y) / (0.11 * Height) + 0.5)); },
        1.5);

    // Moon with a few soft craters.
    canvas.Fill(
        Rect::Around(MoonCentre, MoonRadius), [&](Vec2 p) { return Sdf::Circle(p, MoonCentre, MoonRadius); },
        [&](Vec2 p)
        {
            // The gradient starts up and left of the centre. The farthest rim point is 1.46 radii
            // from there, so t ends near 0.77 and the darker pink is never fully reached.
            const double t =
                Saturate(Length(p - (MoonCentre + Vec2{-0.3, -0.35} * MoonRadius)) / (1.9 * MoonRadius));
            return Mix(Hex(0xfff6e8), Hex(0xf2c9dc), t);
        },
        1.5);
    // Offsets and sizes are in moon radii, and each crater lies wholly inside the disc.
    const Vec2 craters[] = {{0.35, 0.25}, {-0.3, 0.4}, {0.1, -0.35}, {-0.45, -0.1}};
    const double craterSizes[] = {0.2, 0.13, 0.1, 0.08};
    for (int i = 0; i < 4; ++i)
    {
        const Vec2 at = MoonCentre + craters[i] * MoonRadius;
        const double r = craterSizes[i] * MoonRadius;
        canvas.Fill(
            Rect::Around(at, r), [&](Vec2 p) { return Sdf::Circle(p, at, r); },
            [&](Vec2) { return Hex(0xeab8d2).WithAlpha(0.4); }, 3.0);
    }

    // Long evening clouds: a flat-bottomed row of puffs, lit from below by the sun.
    struct Cloud
    {
        // x and length are fractions of Width, y and size fractions of Height.
        double x;
        double y;
        double length;
        double size;
        Color colour;
    };
    const Cloud clouds[] = {
        {0.06, 0.56, 0.3, 0.022, Palette::Rose},  {0.3, 0.62, 0.24, 0.014, Palette::Horizon},
        {0.5, 0.47, 0.22, 0.017, Palette::Mauve}, {0.01, 0.38, 0.18, 0.013, Palette::Mauve},
        {0.62, 0.6, 0.3, 0.02, Palette::Rose},    {0.17, 0.665, 0.2, 0.011, Palette::Sun}};
    Rng puffs(0x5eed0005u);
    for (const Cloud& cl : clouds)
    {
        const double r = cl.size * Height;
        const double left = cl.x * Width;
        const double right = (cl.x + cl.length) * Width;
        const double bottom = cl.y * Height + r;
        std::vector<Vec2> centres;
        std::vector<double> radii;
        // Steps are shorter than two base radii, and the box in the shape below closes the gaps
        // left between small puffs.
        for (double x = left + r; x < right - r; x += r * puffs.Range(1.1, 1.7))
        {
            // Puffs are biggest in the middle of the cloud.
            const double middle = 1.0 - std::abs((x - left) / (right - left) * 2.0 - 1.0);
            const double pr = r * (0.7 + 0.9 * middle) * puffs.Range(0.85, 1.15);
            centres.push_back({x, bottom - pr * 0.8});
            radii.push_back(pr);
        }
        // Box and puffs form one shape, so the 0.6 opacity does not build up where they overlap.
        const auto shape = [&](Vec2 p)
        {
            double d = Sdf::Box(p, {(left + right) * 0.5, bottom - r * 0.45},
                                {(right - left) * 0.5, r * 0.45}, 0.0, r * 0.45);
            for (std::size_t i = 0; i < centres.size(); ++i)
            {
                d = std::min(d, Sdf::Circle(p, centres[i], radii[i]));
            }
            // Puff centres sit 0.8 of their radius above the bottom, so each would hang below it;
            // this cuts them off flat.
            return std::max(d, p.y - bottom);
        };
        canvas.Fill(
            Rect{left - r, bottom - 3.0 * r, right + r, bottom + r}, shape,
            [&](Vec2 p)
            {
                const double lit = SmoothStep(bottom - 1.6 * r, bottom, p.y);
                return Mix(cl.colour, Palette::Sun, 0.35 * lit).WithAlpha(0.6);
            },
            2.0);
    }
}

void DrawHills(Canvas& canvas)
{
    struct Layer
    {
        double base;
        double amplitude;
        double seed;
        Color top;
        Color bottom;
    };
    // Listed from far to near, because each ridge paints over the one before it.
    const Layer layers[] = {{0.74, 0.05, 0.4, Hex(0xc86a9c), Hex(0xb55a92)},
                            {0.8, 0.06, 2.1, Hex(0x8f4486), Hex(0x7a3a7c)},
                            {0.88, 0.05, 4.2, Hex(0x55306a), Hex(0x4a2a61)},
                            {0.96, 0.035, 1.3, Hex(0x341b44), Hex(0x2b1638)}};
    for (const Layer& layer : layers)
    {
        // The distance is measured straight down, negative below the ridge. The slopes stay under
        // about one in three, so it is close enough to the true distance for an even soft edge.
        canvas.Fill(
            Rect{},
            [&](Vec2 p)
            { return Ridge(p.x, layer.base * Height, layer.amplitude * Height, layer.seed) - p.y; },
            [&](Vec2 p)
            { return Mix(layer.top, layer.bottom, Saturate((p.y - layer.base * Height) / (0.1 * Height))); },
            1.2);
    }
    // Round trees on the nearest hills.
    Rng rng(0x5eed0003u);
    for (int i = 0; i < 16; ++i)
    {
        const double x = rng.Range(0.0, 0.75) * Width;
        // These numbers repeat the third layer's base, amplitude and seed. Change them together,
        // or the trees will float or sink.
        const double ground = Ridge(x, 0.88 * Height, 0.05 * Height, 4.2);
        const double r = rng.Range(0.018, 0.034) * Height;
        // The crown reaches 1.25 r below its centre, which leaves 0.35 r of trunk in view. The
        // trunk runs 4 pixels into the hill to hide the joint.
        const Vec2 crown{x, ground - r * 1.6};
        canvas.Fill(
            Rect::Around(crown, r * 2.5),
            [&](Vec2 p)
            {
                return std::min(Sdf::Ellipse(p, crown, {r, r * 1.25}, 0.0),
                                Sdf::Segment(p, crown, {x, ground + 4.0}, r * 0.16));
            },
            [&](Vec2) { return Hex(0x3f2355); }, 1.2);
    }
}

// Birds gliding home: small curved strokes.
void DrawBirds(Canvas& canvas)
{
    // With this origin and scale, painter units are pixels with y turned over, hence the minus
    // signs on the heights below.
    Painter pen(canvas, {0.0, 0.0}, 1.0);
    const Vec2 birds[] = {{0.16, 0.2}, {0.21, 0.25}, {0.12, 0.27}, {0.43, 0.16}, {0.47, 0.19}};
    const double sizes[] = {22.0, 16.0, 14.0, 12.0, 10.0};
    for (int i = 0; i < 5; ++i)
    {
        const Vec2 c{birds[i].x * Width, -birds[i].y * Height};
        const double s = sizes[i];
        // Both wings are joined before painting, so the translucent ink is not laid twice where
        // they meet.
        const Shape bird =
            Union(pen.Polyline({c + Vec2{-s, s * 0.25}, c + Vec2{-s * 0.45, s * 0.45}, c}, s * 0.09),
                  pen.Polyline({c, c + Vec2{s * 0.45, s * 0.45}, c + Vec2{s, s * 0.25}}, s * 0.09));
        pen.PaintFlat(bird, Palette::Ink.WithAlpha(0.85), 1.2);
    }
}

// The branch the runner runs along, reaching in from the right edge, with leaf clusters and a rim of
// moonlight.
void DrawBranch(Canvas& canvas)
{
    Painter pen(canvas, {0.0, 0.0}, 1.0);
    const auto at = [](double x, double y) { return Vec2{x * Width, -y * Height}; };
    const Color bark = Hex(0x2a1436);
    const Color leaf = Hex(0x3b1f4d);
    const Color leafLight = Hex(0x5c3470);
    const double thick = 0.022 * Height;
    // The top of the branch stays level with BranchTop over the run.
    const Vec2 root = at(1.02, BranchTop / Height + thick / Height * 1.1);
    // With thick at 23.76, the upper edge runs from about y 327 at the root to 334 at this end,
    // close to BranchTop all the way.
    const Vec2 end = at(0.66, BranchTop / Height + 0.012);
    const Shape limb = Union(pen.Tapered(root, end, thick * 1.2, thick * 0.35),
                             Union(pen.Tapered(at(0.77, 0.318), at(0.72, 0.36), thick * 0.35, thick * 0.12),
                                   pen.Tapered(at(0.98, 0.3), at(1.02, 0.0), thick * 2.2, thick * 2.6)));
    pen.PaintFlat(limb, bark, 1.2);
    // At the root this stroke spans 0.4 to 1.4 thick above the axis while the limb ends at 1.2, so
    // clipping trims it to a rim that follows the bark.
    pen.PaintClipped(
        limb,
        pen.Tapered(root + Vec2{0.0, thick * 0.9}, end + Vec2{0.0, thick * 0.3}, thick * 0.5, thick * 0.12),
        Hex(0x6b3f7a));

    Rng rng(0x5eed0004u);
    const Vec2 clusters[] = {{0.7, 0.33}, {0.73, 0.37}, {0.985, 0.08}, {0.94, 0.04}, {1.0, 0.2}, {0.9, 0.34}};
    for (const Vec2& c : clusters)
    {
        // Leaves fan out from one point at random angles, and every third is light.
        for (int i = 0; i < 9; ++i)
        {
            const Vec2 base = at(c.x, c.y);
            const double angle = rng.Range(0.0, Tau);
            const double length = rng.Range(0.025, 0.04) * Height;
            const Vec2 tip = base + FromAngle(angle) * length;
            const Shape l = pen.Feather(base, tip, length * 0.28);
            pen.PaintFlat(l, i % 3 == 0 ? leafLight : leaf, 1.2);
        }
    }
}

} // namespace

Canvas DrawLoadingBackground()
{
    Canvas background(Width, Height);
    // The sky must come first, since it sets the colour of the whole canvas.
    DrawSky(background);
    DrawHills(background);
    DrawBirds(background);
    DrawBranch(background);
    return background;
}

} // namespace Artgen
