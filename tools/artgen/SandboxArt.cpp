/*
 * Paints the sandbox scene's pictures procedurally and appends them to the image list under their
 * output paths. Each drawing function starts a canvas, then fills signed-distance shapes from back
 * to front, so the order of the fills decides what covers what. The legend lays out its panel and
 * title first and then calls the row helper for two columns of eight entries. The crate and the
 * stone compute their surface colour from the pixel position alone, so the result is the same on
 * each run.
 */
#include "Image.h"
#include "Painter.h"
#include "Palette.h"
#include "Sdf.h"
#include "StrokeFont.h"

#include <string>
#include <vector>

namespace Artgen
{

namespace
{

// One legend entry; the pointers refer to string literals in DrawLegend, so nothing here is owned
// or freed.
struct Row
{
    const char* key;
    const char* label;
};

// A key cap with its name, right-aligned in a column of `keyColumn` pixels from the row's top-left
// corner, then the label in the column after it.
void DrawRow(Canvas& canvas, Vec2 at, const Row& row, double capHeight, double keyColumn)
{
    // The cap grows with its text but is never narrower than it is tall: at cap height 20, "L"
    // needs 37.3 pixels and gets the minimum of 40, while "SPACE" needs 80 + 24 = 104, which fits
    // its 106 pixel column.
    const double textWidth = StrokeFont::Width(row.key, capHeight);
    const double capWidth = std::max(capHeight * 2.0, textWidth + capHeight * 1.2);
    const double capTall = capHeight * 2.0;
    const Vec2 centre{at.x + keyColumn - capWidth * 0.5, at.y + capTall * 0.5};
    const Vec2 half{capWidth * 0.5, capTall * 0.5};
    // Key cap: a dark base showing under a light top, like a key pressed half way.
    canvas.Fill([&](Vec2 p) { return Sdf::Box(p, centre + Vec2{0, 3}, half, 0.0, 8.0); }, Palette::Ink);
    // The bounds use the half diagonal of the cap, so the rectangle holds the whole box whatever
    // its proportions. The face is 2.5 pixels smaller on each side and sits 1 pixel higher, which
    // leaves the dark base visible as a rim, thickest at the bottom.
    canvas.Fill(
        Rect::Around(centre, Length(half) + 2),
        [&](Vec2 p) {
            return Sdf::Box(p, centre - Vec2{0, 1}, half - Vec2{2.5, 2.5}, 0.0, 6.0);
        },
        [&](Vec2 p) { return Mix(Palette::Cream, Palette::Rose, SmoothStep(at.y, at.y + capTall, p.y)); });
    // Text is placed by its top-left corner, hence the half width and half cap height; the extra 1
    // keeps it centred on the raised face.
    const Vec2 keyText{centre.x - textWidth * 0.5, centre.y - capHeight * 0.5 - 1.0};
    canvas.Fill(StrokeFont::Text(row.key, keyText, capHeight, capHeight * 0.11), Palette::Plum);
    // Label: cream strokes over a wider ink stroke, readable over any scenery.
    const Vec2 labelAt{at.x + keyColumn + capHeight * 0.8, centre.y - capHeight * 0.5};
    // The ink must go down first: at cap height 20 its pen radius is 4 against 2 for the cream,
    // leaving a 2 pixel outline round each stroke.
    canvas.Fill(StrokeFont::Text(row.label, labelAt, capHeight, capHeight * 0.2),
                Palette::Ink.WithAlpha(0.9));
    canvas.Fill(StrokeFont::Text(row.label, labelAt, capHeight, capHeight * 0.1), Palette::Cream);
}

Canvas DrawLegend()
{
    constexpr int Width = 768;
    constexpr int Height = 448;
    constexpr double Cap = 20.0;
    Canvas canvas(Width, Height, Palette::Ink.WithAlpha(0.0));
    const Vec2 c{Width * 0.5, Height * 0.5};
    const Vec2 half{Width * 0.5 - 6.0, Height * 0.5 - 6.0};
    // This backing reaches 3 pixels beyond the panel, which itself stops 6 pixels short of the
    // canvas edge, so the softened border still has room.
    canvas.Fill(
        [&](Vec2 p) {
            return Sdf::Box(p, c, half + Vec2{3, 3}, 0.0, 26.0);
        },
        Palette::Ink.WithAlpha(0.55), 5.0);
    canvas.Fill(
        Rect{}, [&](Vec2 p) { return Sdf::Box(p, c, half, 0.0, 22.0); },
        [&](Vec2 p)
        { return Mix(Palette::PlumLight, Palette::Plum, SmoothStep(0.0, Height, p.y)).WithAlpha(0.88); });
    canvas.Fill(
        [&](Vec2 p) {
            return Sdf::Shell(Sdf::Box(p, c, half - Vec2{7, 7}, 0.0, 16.0), 1.6);
        },
        Palette::Rigid.light.WithAlpha(0.8));

    const std::string title = "SANDBOX";
    const double titleCap = 30.0;
    // The title is 34 grid units of 5 pixels, 170 in all, so it starts at 384 - 85 = 299.
    const Vec2 titleAt{c.x - StrokeFont::Width(title, titleCap) * 0.5, 24.0};
    canvas.Fill(StrokeFont::Text(title, titleAt, titleCap, 6.0), Palette::Ink);
    canvas.Fill(StrokeFont::Text(title, titleAt, titleCap, 3.2), Palette::Rigid.light);

    // Both arrays must keep eight rows to match the loop below, and their text may use only
    // characters that StrokeFont has glyphs for: capitals, digits, a few signs and the space.
    const Row left[] = {{"L", "LINE"},   {"R", "BOX"},   {"C", "ELLIPSE"}, {"M", "CHAIN"},
                        {"E", "DELETE"}, {"F5", "SAVE"}, {"F9", "LOAD"},   {"ESC", "MENU"}};
    const Row right[] = {{"H", "JOINT TOOL"}, {"G", "FREE/PINNED"},  {"J", "PLACE JOINT"},
                         {"B", "ROPE"},       {"V", "ROPE CORNER"},  {"A D", "RUN"},
                         {"SPACE", "JUMP"},   {"F2", "ALL OUTLINES"}};
    const double top = 78.0;
    const double step = 45.0;
    // Row tops run from 78 to 393, so the last 40 pixel cap ends at 433 on the 448 pixel canvas.
    // Labels start 16 pixels after their key column, at x = 108 and x = 384.
    for (int i = 0; i < 8; ++i)
    {
        DrawRow(canvas, {28.0, top + step * i}, left[i], Cap, 64.0);
        DrawRow(canvas, {262.0, top + step * i}, right[i], Cap, 106.0);
    }
    return canvas;
}

Canvas DrawCrate()
{
    constexpr int Size = 128;
    Canvas canvas(Size, Size, Palette::WoodDark.WithAlpha(0.0));
    const Vec2 c{Size * 0.5, Size * 0.5};
    // The ink box shows as a 5 pixel outline once the smaller wooden box covers its middle.
    canvas.Fill([&](Vec2 p) { return Sdf::Box(p, c, {63, 63}, 0.0, 6.0); }, Palette::Ink);
    canvas.Fill(
        Rect{},
        [&](Vec2 p) {
            return Sdf::Box(p, c, {58, 58}, 0.0, 4.0);
        },
        [&](Vec2 p)
        {
            // Planks across, with a little grain along each.
            const double plank = std::floor((p.y - 6.0) / 29.0);
            // The plank index shifts the phase so the grain does not line up from one plank to the
            // next, and the inner sine bends it along x.
            const double grain = 0.5 + 0.5 * std::sin(p.x * 0.21 + plank * 1.7 + std::sin(p.x * 0.05) * 2.0);
            // Odd planks are 8 percent darker, which sets neighbours apart.
            return Mix(Palette::Wood, Palette::WoodDark, 0.18 * grain + 0.08 * std::fmod(plank, 2.0));
        });
    // Seams at y = 35, 64 and 93, exactly where the plank index above changes; the 6 and the 29
    // must stay the same in both places.
    for (int k = 1; k < 4; ++k)
        canvas.Fill(
            [&](Vec2 p) {
                return Sdf::Segment(p, {8, 6 + 29.0 * k}, {120, 6 + 29.0 * k}, 1.3);
            },
            Palette::WoodDark);
    // Frame and a diagonal brace.
    canvas.Fill(
        [&](Vec2 p) {
            // Frame and brace are each drawn twice, dark and then 2.4 pixels thinner per side in
            // the lighter wood, which leaves a dark edge.
            return Sdf::Shell(Sdf::Box(p, c, {50, 50}, 0.0, 3.0), 6.0);
        },
        Palette::WoodDark);
    canvas.Fill([&](Vec2 p) { return Sdf::Shell(Sdf::Box(p, c, {50, 50}, 0.0, 3.0), 3.6); }, Palette::Wood);
    canvas.Fill([&](Vec2 p) { return Sdf::Segment(p, {18, 110}, {110, 18}, 7.0); }, Palette::WoodDark);
    canvas.Fill([&](Vec2 p) { return Sdf::Segment(p, {18, 110}, {110, 18}, 4.6); }, Palette::Wood);
    for (Vec2 nail : {Vec2{16, 16}, Vec2{112, 16}, Vec2{16, 112}, Vec2{112, 112}})
        canvas.Fill([&](Vec2 p) { return Sdf::Circle(p, nail, 3.0); }, Palette::Ink);
    return canvas;
}

// Stone blocks in courses with a mossy edge on the side `mossTop` (ground) or none (walls).
Canvas DrawStone(int width, int height, bool mossTop)
{
    Canvas canvas(width, height, Palette::StoneDark);
    const double course = 32.0;
    // A constant distance of -1 counts as inside everywhere, so the colour function alone decides
    // the picture.
    canvas.Fill(
        Rect{}, [&](Vec2) { return -1.0; },
        [&](Vec2 p)
        {
            const double row = std::floor(p.y / course);
            // Every second course is shifted by half a 48 pixel block, giving a running bond. For
            // example, the point (30, 40) is in row 1 with shift 24, so col is 1, u is 6, v is 8
            // and the nearest joint is 6 pixels away.
            const double shift = std::fmod(row, 2.0) * 24.0;
            const double col = std::floor((p.x + shift) / 48.0);
            const double u = p.x + shift - col * 48.0;
            const double v = p.y - row * course;
            const double edge = std::min(std::min(u, 48.0 - u), std::min(v, course - v));
            // Depends only on the block's column and row, so a block has one even tone and keeps
            // it on each run.
            const double tone = 0.5 + 0.5 * std::sin(col * 12.9898 + row * 78.233);
            const Color block = Mix(Palette::Stone, Palette::StoneLight, 0.25 * tone);
            // Mortar up to 1 pixel from a block's border, full block colour from 3.5 pixels on.
            return Mix(Palette::StoneDark, block, SmoothStep(1.0, 3.5, edge));
        });
    if (mossTop)
    {
        // The moss covers everything above a wavy line whose depth stays between 4 and 16 pixels;
        // the gradient below ends at that same 16.
        canvas.Fill(
            Rect{},
            [&](Vec2 p) { return p.y - 10.0 - 4.0 * std::sin(p.x * 0.09) - 2.0 * std::sin(p.x * 0.31); },
            [&](Vec2 p)
            { return Mix(Palette::Chain.light, Palette::Chain.dark, SmoothStep(0.0, 16.0, p.y)); });
        canvas.Fill([&](Vec2 p) { return std::abs(p.y - 1.0) - 1.5; }, Palette::Ink.WithAlpha(0.6));
    }
    return canvas;
}

} // namespace

// The sandbox scene's pictures: the key legend panel, a crate, and stone for the ground and walls.
void AddSandboxArt(ImageList& out)
{
    out.push_back({"Textures/Sandbox/Legend.png", DrawLegend()});
    out.push_back({"Textures/Sandbox/Crate.png", DrawCrate()});
    // With 32 pixel courses the ground is two courses high and the wall sixteen.
    out.push_back({"Textures/Sandbox/Ground.png", DrawStone(1024, 64, true)});
    out.push_back({"Textures/Sandbox/Wall.png", DrawStone(64, 512, false)});
}

} // namespace Artgen
