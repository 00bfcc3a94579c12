/*
 * Paints the menu pictures in code and appends them, each with its output path, to the caller's
 * image list. The helpers each start a canvas, or take one from another helper, lay shapes on it
 * from back to front and return it by value, so the order of the fills decides what stays visible.
 * Shapes are distance functions handed to Fill, and words go through the one TextSetter passed
 * down from AddMenuTextures. Most sizes are given in world units and turned into pixels by Px,
 * while the sky and the two animation sheets are sized directly in pixels.
 */
#include "MenuArt.h"

#include "Palette.h"
#include "Sdf.h"
#include "TextSetter.h"

#include <array>
#include <cmath>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

namespace Menuart
{

using Artgen::Canvas;
using Artgen::Color;
using Artgen::Vec2;
namespace Palette = Artgen::Palette;
namespace Sdf = Artgen::Sdf;

namespace
{

// Pixels per world unit of the menus' authored 9.6 x 5.4 view at 1920 x 1080.
constexpr double PixelsPerUnit = 200.0;

// Rounds instead of truncating, because a decimal size has no exact binary form and its product
// can fall just below the whole number, which would cost a pixel. 0.45 units give 90 pixels.
int Px(double units)
{
    return static_cast<int>(std::lround(units * PixelsPerUnit));
}

// A pill of the dusk plum with a lighter rim and a soft top sheen, the word in cream.
Canvas Button(TextSetter& text, const std::string& word, double w, double h)
{
    Canvas c(Px(w), Px(h));
    const Vec2 centre{c.Width() / 2.0, c.Height() / 2.0};
    // The 3 pixel inset keeps the edge off the border of the canvas. A button of 2.6 x 0.5 units
    // is 520 x 100 pixels, so half is 257 x 47, and a corner equal to the half height makes the
    // ends full half circles.
    const Vec2 half{c.Width() / 2.0 - 3.0, c.Height() / 2.0 - 3.0};
    const double corner = half.y;
    c.Fill([&](Vec2 p) { return Sdf::Box(p, centre, half, 0.0, corner); }, Palette::PlumLight);
    // Half size and corner shrink by the same 5 pixels, so the inner shape is still a pill and the
    // rim has the same width all round.
    const Vec2 inner{half.x - 5.0, half.y - 5.0};
    c.Fill(
        Artgen::Rect{}, [&](Vec2 p) { return Sdf::Box(p, centre, inner, 0.0, corner - 5.0); },
        [&](Vec2 p)
        {
            // The top fifth stays pure Plum, then the colour slides to Ink at the bottom edge.
            const double t = p.y / c.Height();
            return Artgen::Mix(Palette::Plum, Palette::Ink, Artgen::SmoothStep(0.2, 1.0, t));
        });
    // On a button 100 pixels high the sheen is centred at y = 29 with a half height of 14.7, so it
    // covers about 14 to 44 and stays in the upper half, inside the rim.
    const Vec2 sheenHalf{inner.x - 10.0, inner.y * 0.35};
    const Vec2 sheenCentre{centre.x, centre.y - inner.y * 0.5};
    c.Fill([&](Vec2 p) { return Sdf::Box(p, sheenCentre, sheenHalf, 0.0, sheenHalf.y); },
           Palette::Rose.WithAlpha(0.12), 4.0);
    // The width passed leaves out both round ends: 520 - 94 = 426 pixels here. The word is drawn
    // last so that the sheen does not tint it.
    text.Draw(c, word, static_cast<int>(c.Height() * 0.5), centre.x, centre.y, Palette::Cream,
              c.Width() - corner * 2.0);
    return c;
}

// A level button that is still shut: the button with a padlock at its left end.
Canvas LockedButton(TextSetter& text, const std::string& word, double w, double h)
{
    Canvas c = Button(text, "", w, h);
    const double unit = c.Height() / 10.0;
    // Space kept free at the left for the padlock. On a 400 x 112 button it is 89.6, so the word
    // is centred at 244.8 with a width of 198.4 and begins no further left than about 146, while
    // the lock's body ends near 110.
    const double lockRoom = c.Height() * 0.8;
    text.Draw(c, word, static_cast<int>(c.Height() * 0.5), (c.Width() + lockRoom) / 2.0, c.Height() / 2.0,
              Palette::Cream, c.Width() - lockRoom - c.Height());
    const Vec2 body{c.Height() * 0.72, c.Height() * 0.58};
    // Taking the absolute distance to the circle and subtracting a thickness turns the disc into a
    // ring, the shackle. The body is filled after it and hides the ring's lower part, so swapping
    // the two fills would show a whole ring across the lock.
    c.Fill([&](Vec2 p) { return std::fabs(Sdf::Circle(p, {body.x, body.y - unit * 1.6}, unit * 1.9)) - unit * 0.55; },
           Palette::StoneLight);
    c.Fill([&](Vec2 p) { return Sdf::Box(p, body, {unit * 2.6, unit * 2.0}, 0.0, unit * 0.6); }, Palette::Sun);
    c.Fill([&](Vec2 p) { return Sdf::Circle(p, {body.x, body.y - unit * 0.3}, unit * 0.6); }, Palette::Ink);
    return c;
}

// A word alone, with a dark halo so that it reads over any level.
Canvas Label(TextSetter& text, const std::string& word, double w, double h, double size = 0.55,
             Color colour = Palette::Cream)
{
    // The halo is set on a canvas of its own so that it can be stamped many times. It uses the
    // same size, centre and width limit as the final word; if one of these differed, the dark edge
    // would no longer line up with the letters.
    Canvas c(Px(w), Px(h));
    Canvas halo(Px(w), Px(h));
    text.Draw(halo, word, static_cast<int>(c.Height() * size), c.Width() / 2.0, c.Height() / 2.0,
              Palette::Ink.WithAlpha(0.6), c.Width() - 8.0);
    // 25 faint copies, up to 2 pixels off each way, overlap most under the letters and least at
    // the rim, which gives a soft edge.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            c.Draw(halo, dx, dy, 0.25);
    text.Draw(c, word, static_cast<int>(c.Height() * size), c.Width() / 2.0, c.Height() / 2.0, colour,
              c.Width() - 8.0);
    return c;
}

Canvas Arrow(bool right)
{
    Canvas c(Px(0.5), Px(0.5));
    const double s = c.Width();
    const double dir = right ? 1.0 : -1.0;
    // For the right arrow on its 100 pixel square the tip is at (78, 50) and the back edge at x =
    // 30; the left one mirrors this to 22 and 70. The mirroring also reverses the winding of the
    // three points, so Sdf::Polygon is given both windings.
    const Vec2 tip{s / 2.0 + dir * s * 0.28, s / 2.0};
    const Vec2 top{s / 2.0 - dir * s * 0.2, s * 0.2};
    const Vec2 bottom{s / 2.0 - dir * s * 0.2, s * 0.8};
    const std::array<Vec2, 3> points{tip, top, bottom};
    // Subtracting 6 from a signed distance moves the outline 6 pixels outwards, so the same
    // polygon serves as rim first and as face second.
    c.Fill([&](Vec2 p) { return Sdf::Polygon(p, points) - 6.0; }, Palette::PlumLight);
    c.Fill([&](Vec2 p) { return Sdf::Polygon(p, points); }, Palette::Cream);
    return c;
}

Canvas CheckBox(bool checked)
{
    Canvas c(Px(0.5), Px(0.5));
    const double s = c.Width();
    const Vec2 centre{s / 2.0, s / 2.0};
    // The outer box has a half size of 42 pixels and the inner one 34, which leaves a rim of 8.
    // Both states share these fills and differ in the tick alone, so swapping the two pictures
    // does not shift the box.
    c.Fill(
        [&](Vec2 p) {
            return Sdf::Box(p, centre, {s * 0.42, s * 0.42}, 0.0, s * 0.12);
        },
        Palette::PlumLight);
    c.Fill([&](Vec2 p) { return Sdf::Box(p, centre, {s * 0.34, s * 0.34}, 0.0, s * 0.08); }, Palette::Ink);
    if (checked)
    {
        const std::array<Vec2, 3> tick{Vec2{s * 0.27, s * 0.52}, Vec2{s * 0.44, s * 0.7},
                                       Vec2{s * 0.76, s * 0.3}};
        c.Fill([&](Vec2 p) { return Sdf::Polyline(p, tick, s * 0.06); }, Palette::Beak);
    }
    return c;
}

Canvas Slider()
{
    // On 600 x 60 pixels the outer bar has a half size of 298 x 12 and the inner one 294 x 6. Each
    // takes its own half height as its corner, so both have round ends.
    Canvas c(Px(3.0), Px(0.3));
    const Vec2 centre{c.Width() / 2.0, c.Height() / 2.0};
    c.Fill(
        [&](Vec2 p) {
            return Sdf::Box(p, centre, {c.Width() / 2.0 - 2.0, c.Height() * 0.2}, 0.0, c.Height() * 0.2);
        },
        Palette::PlumLight);
    c.Fill(
        Artgen::Rect{},
        [&](Vec2 p) {
            return Sdf::Box(p, centre, {c.Width() / 2.0 - 6.0, c.Height() * 0.1}, 0.0, c.Height() * 0.1);
        },
        [&](Vec2 p) { return Artgen::Mix(Palette::Ink, Palette::Blush, p.x / c.Width()); });
    return c;
}

Canvas Knob()
{
    // At 60 x 100 pixels the knob's canvas is taller than the slider's 60. The dark shape has a
    // half size of 24 x 42 and the cream one 18 x 34, leaving an outline 6 pixels wide at the
    // sides and 8 at top and bottom.
    Canvas c(Px(0.3), Px(0.5));
    const Vec2 centre{c.Width() / 2.0, c.Height() / 2.0};
    c.Fill(
        [&](Vec2 p) {
            return Sdf::Box(p, centre, {c.Width() * 0.4, c.Height() * 0.42}, 0.0, c.Width() * 0.3);
        },
        Palette::Ink);
    c.Fill(
        [&](Vec2 p) {
            return Sdf::Box(p, centre, {c.Width() * 0.3, c.Height() * 0.34}, 0.0, c.Width() * 0.22);
        },
        Palette::Cream);
    return c;
}

Canvas Panel(double w, double h)
{
    Canvas c(Px(w), Px(h));
    const Vec2 centre{c.Width() / 2.0, c.Height() / 2.0};
    const Vec2 half{c.Width() / 2.0 - 4.0, c.Height() / 2.0 - 4.0};
    c.Fill([&](Vec2 p) { return Sdf::Box(p, centre, half, 0.0, 40.0); }, Palette::Mauve.WithAlpha(0.8));
    c.Fill(
        Artgen::Rect{},
        [&](Vec2 p) {
            // Half size and corner both lose 6 (40 becomes 34), which keeps the rim even around
            // the corners.
            return Sdf::Box(p, centre, {half.x - 6.0, half.y - 6.0}, 0.0, 34.0);
        },
        [&](Vec2 p) { return Artgen::Mix(Palette::SkyTop, Palette::Ink, p.y / c.Height()).WithAlpha(0.97); });
    return c;
}

// The controls page: every key and mouse action, a row each, the action in cream on the left and
// its control in the sun's colour on the right, over the options' panel.
Canvas ControlsSheet(TextSetter& text)
{
    // The size matches the one given to Panel.png below, 1480 x 920 pixels.
    Canvas c = Panel(7.4, 4.6);
    const std::pair<const char*, const char*> rows[] = {
        {"Run", "A / D"},
        {"Jump (hold to jump higher)", "Space"},
        {"Draw a stroke with the brush", "Hold the left button"},
        {"A rigid disc instead of a line", "Shift as the stroke starts"},
        {"Bouncy line", "Click each corner, double-click"},
        {"Chain", "Draw from one body to another"},
        {"Erase strokes", "Hold the right button over them"},
        {"Take back the last stroke", "Ctrl + Z"},
        {"Choose a brush", "Mouse wheel"},
        {"Back to the last checkpoint", "Ctrl + R"},
        {"Pause, back out of menus", "Escape"},
        {"Main menu / debug outlines", "F1 / F2"},
        {"Screenshot", "F12"},
        {"Sandbox: box, circle, line, chain", "Hold R, C, L or M and draw"},
        {"Sandbox: save, load", "F5, F9"},
    };
    text.Draw(c, "Controls", 64, c.Width() / 2.0, 62.0, Palette::Cream, c.Width() - 80.0);
    const double top = 130.0;
    // The rows share what is left below the heading, less a bottom margin of 40: (920 - 130 - 40)
    // / 15 = 50 pixels each, with the first centred at y = 155 and the last at 855. A new row
    // needs no other change but tightens all of them, and the text height stays 30.
    const double step = (c.Height() - top - 40.0) / static_cast<double>(std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const double y = top + step * (static_cast<double>(i) + 0.5);
        // The columns are centred at 0.27 and 0.73 of the width and may each take 0.46 of it, so
        // they meet exactly in the middle, at x = 740, and cannot overlap while Draw keeps to the
        // width.
        text.Draw(c, rows[i].first, 30, c.Width() * 0.27, y, Palette::Cream, c.Width() * 0.46);
        text.Draw(c, rows[i].second, 30, c.Width() * 0.73, y, Palette::Sun, c.Width() * 0.46);
    }
    return c;
}

// A line of news over the level: the words in cream on a dark translucent pill.
Canvas Notice(TextSetter& text, const std::string& words, double w, double h)
{
    // Unlike Button it has one translucent layer and no rim. A notice of 8.0 x 0.5 units is 1600 x
    // 100 pixels with a half height of 46, which leaves 1600 - 92 = 1508 pixels between the round
    // ends for the words.
    Canvas c(Px(w), Px(h));
    const Vec2 centre{c.Width() / 2.0, c.Height() / 2.0};
    const Vec2 half{c.Width() / 2.0 - 4.0, c.Height() / 2.0 - 4.0};
    c.Fill([&](Vec2 p) { return Sdf::Box(p, centre, half, 0.0, half.y); }, Palette::Ink.WithAlpha(0.72), 3.0);
    text.Draw(c, words, static_cast<int>(c.Height() * 0.5), centre.x, centre.y, Palette::Cream,
              c.Width() - half.y * 2.0);
    return c;
}

Canvas Sky()
{
    // Half of 1920 x 1080 each way. The moon and ridge below are placed in these pixels, so a
    // change of size means moving them too.
    Canvas c(960, 540);
    c.Shade(
        [&](Vec2 p, Color)
        {
            const double t = p.y / c.Height();
            // Three blends run down the picture, each starting a little before the one above it
            // ends, so no flat stripe appears between them. At t = 0.5 the first is complete, the
            // second is about 32 percent of the way from SkyHigh to SkyMid and the third has not
            // begun.
            Color k = Artgen::Mix(Palette::SkyTop, Palette::SkyHigh, Artgen::SmoothStep(0.0, 0.4, t));
            k = Artgen::Mix(k, Palette::SkyMid, Artgen::SmoothStep(0.35, 0.75, t));
            return Artgen::Mix(k, Palette::SkyLow, Artgen::SmoothStep(0.7, 1.0, t));
        });
    // A low moon and a dark ridge, as on the loading screen.
    c.Fill([&](Vec2 p) { return Sdf::Circle(p, {760.0, 150.0}, 70.0); }, Palette::Sun.WithAlpha(0.9), 2.0);
    c.Fill(
        [&](Vec2 p)
        {
            // Height of the skyline at this x, always between 396 and 484. At x = 0 it is about
            // 421, so a point at y = 500 gives a negative value and lies in the ridge, while y =
            // 400 gives a positive one and stays sky. The result is the vertical gap, not the
            // nearest distance, but the slopes are shallow enough for the two to be close.
            const double ridge =
                440.0 - 30.0 * std::sin(p.x / 960.0 * 5.1 + 0.7) - 14.0 * std::sin(p.x / 960.0 * 13.0);
            return ridge - p.y;
        },
        Palette::Ink, 1.5);
    return c;
}

// The splash: a round emblem with a feather quill and the studio's name.
Canvas Logo(TextSetter& text)
{
    Canvas c(Px(4.8), Px(2.4));
    // On 960 x 480 pixels the emblem is centred at (480, 172.8) with a radius of 124.8, so it ends
    // near y = 298, and the name, 96 high around y = 384, stays clear of it.
    const Vec2 emblem{c.Width() * 0.5, c.Height() * 0.36};
    const double r = c.Height() * 0.26;
    c.Fill([&](Vec2 p) { return Sdf::Circle(p, emblem, r); }, Palette::Blush);
    c.Fill([&](Vec2 p) { return Sdf::Circle(p, emblem, r - 10.0); }, Palette::Plum);
    c.Fill([&](Vec2 p) { return Sdf::Ellipse(p, emblem, {r * 0.22, r * 0.7}, 0.6); }, Palette::Cream);
    c.Fill(
        [&](Vec2 p) {
            // The quill's lower end lies 0.75 r from the centre, about 94 pixels, and so stays
            // within the inner disc of radius 114.8.
            return Sdf::Segment(p, {emblem.x - r * 0.45, emblem.y + r * 0.6}, emblem, 4.0);
        },
        Palette::Cream);
    text.Draw(c, "QUORVEL", static_cast<int>(c.Height() * 0.2), c.Width() / 2.0, c.Height() * 0.8,
              Palette::Cream, c.Width() * 0.9);
    return c;
}

// The title, whole in every one of its 39 cells (3 rows of 13) so that it reads before it plays: a warm
// light sweeps across the word from the left, and the last cell holds it with a soft glow.
Canvas TitleSheet(TextSetter& text)
{
    constexpr int CellW = 300;
    constexpr int CellH = 128;
    constexpr int Columns = 13;
    constexpr int Rows = 3;
    constexpr int Frames = Columns * Rows;
    Canvas word(CellW, CellH);
    Canvas halo(CellW, CellH);
    text.Draw(halo, "Oremba", 96, CellW / 2.0, CellH / 2.0, Palette::Ink.WithAlpha(0.6), CellW - 16.0);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            word.Draw(halo, dx, dy, 0.12);
    // The letters have a canvas apart from the halo, so that the sweep can brighten them without
    // touching the dark edge.
    Canvas letters(CellW, CellH);
    text.Draw(letters, "Oremba", 96, CellW / 2.0, CellH / 2.0, Palette::Sun, CellW - 16.0);
    Canvas sheet(CellW * Columns, CellH * Rows);
    for (int f = 0; f < Frames; ++f)
    {
        // Runs from -40 in cell 0 to 340 in cell 37, the last one that sweeps, hence Frames - 2.
        // The light reaches 36 pixels to each side, so it is wholly outside the 300 pixel cell at
        // both ends and the letters start and finish in their plain colour. The 80.0 makes the
        // division a floating point one.
        const double sweep = -40.0 + (CellW + 80.0) * f / (Frames - 2);
        Canvas cell(CellW, CellH);
        // The glow goes in before the word, so it lies behind the letters.
        if (f == Frames - 1)
            cell.Fill(
                [&](Vec2 p) {
                    return Sdf::Ellipse(p, {CellW / 2.0, CellH / 2.0}, {CellW * 0.45, CellH * 0.4}, 0.0);
                },
                Palette::Beak.WithAlpha(0.18), 30.0);
        cell.Draw(word, 0, 0);
        // A fresh copy for each cell; shading letters itself would pile up the light of all
        // earlier cells.
        Canvas shown = letters;
        if (f < Frames - 1)
            shown.Shade(
                [&](Vec2 p, Color c)
                {
                    // 1 on the sweep line, falling to 0 at 36 pixels away: 18 pixels off gives
                    // 0.5, a mix of 0.4 towards white.
                    const double near = Artgen::Saturate(1.0 - std::fabs(p.x - sweep) / 36.0);
                    // White takes over the pixel's own alpha, so the clear space around the
                    // letters stays clear instead of lighting up as a bar.
                    return Artgen::Mix(c, Palette::White.WithAlpha(c.a), near * 0.8);
                });
        cell.Draw(shown, 0, 0);
        // Cells fill a row before the next begins: f = 14 goes to column 1 of row 1, at (300,
        // 128).
        sheet.Copy(cell, (f % Columns) * CellW, (f / Columns) * CellH);
    }
    return sheet;
}

// The credits roll: four screens of names one above the other, each half a view tall, read while the
// roll pauses on it.
Canvas CreditsSheet(TextSetter& text)
{
    Canvas c(Px(6.0), Px(10.8));
    const double section = c.Height() / 4.0;
    struct Line
    {
        std::string words;
        // Counted in steps of two world units, since the drawing below doubles it before Px: 0.5
        // gives 200 pixels and 0.11 gives 44.
        double size;
        Color colour;
    };
    const std::vector<std::vector<Line>> sections = {
        {{"Oremba", 0.5, Palette::Sun}, {"draw your way through the dusk", 0.11, Palette::Rose}},
        {{"Design and code", 0.13, Palette::Blush}, {"the Oremba team", 0.17, Palette::Cream},
         {"engine, physics, brushes, levels", 0.1, Palette::Rose}},
        {{"Art and sound", 0.13, Palette::Blush}, {"drawn and played by our own tools", 0.12, Palette::Cream},
         {"type set in DejaVu Sans", 0.1, Palette::Rose}},
        {{"Thank you for playing", 0.17, Palette::Sun}, {"the birds will show you home", 0.11, Palette::Rose}},
    };
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const double top = section * i;
        // Dividing by one more than the number of lines leaves equal gaps above, between and below
        // them. In a section of 540 pixels two lines sit at 180 and 360, and three at 135, 270 and
        // 405.
        const double step = section / (sections[i].size() + 1.0);
        for (size_t j = 0; j < sections[i].size(); ++j)
        {
            const Line& line = sections[i][j];
            const double y = top + step * (j + 1.0);
            text.Draw(c, line.words, Px(line.size * 2.0), c.Width() / 2.0, y, line.colour, c.Width() - 40.0);
        }
        // A short rule marks each border between sections, from x = 480 to 720; the last section
        // has none below it.
        if (i + 1 < sections.size())
            c.Fill(
                [&](Vec2 p) {
                    return Sdf::Segment(p, {c.Width() * 0.4, top + section}, {c.Width() * 0.6, top + section}, 2.0);
                },
                Palette::Mauve.WithAlpha(0.7));
    }
    return c;
}

// A small dark bird flapping: 6 cells in a row, wings from up through level to down and back.
Canvas BirdSheet()
{
    constexpr int Cell = 96;
    constexpr int Frames = 6;
    // Wing height for each cell, negative being up because y grows downwards. Neighbours differ by
    // 0.45, and so do the last and the first, so the flap repeats without a jump.
    const double wing[Frames] = {-0.9, -0.45, 0.0, 0.45, 0.0, -0.45};
    Canvas sheet(Cell * Frames, Cell);
    for (int f = 0; f < Frames; ++f)
    {
        Canvas cell(Cell, Cell);
        const Vec2 body{Cell * 0.5, Cell * 0.55};
        cell.Fill(
            [&](Vec2 p) {
                return Sdf::Ellipse(p, body, {Cell * 0.16, Cell * 0.08}, 0.1);
            },
            Palette::Ink);
        cell.Fill(
            [&](Vec2 p) {
                return Sdf::Circle(p, {Cell * 0.66, Cell * 0.5}, Cell * 0.06);
            },
            Palette::Ink);
        for (double side : {-1.0, 1.0})
        {
            // In cell 0 the tip is at about y = 22.6 and in cell 3 at about 67.9, around a body at
            // 52.8. Sideways it reaches 11.5 and 84.5, so the wings stay inside their 96 pixel
            // cell and do not spill into the next bird.
            const Vec2 tip{body.x + side * Cell * 0.38, body.y + wing[f] * Cell * 0.35};
            // The joint follows the beat about a third as far as the tip and sits 3.84 pixels
            // higher, so the wing stays bent even when the tip is level with the body.
            const Vec2 mid{body.x + side * Cell * 0.18, body.y + wing[f] * Cell * 0.12 - Cell * 0.04};
            const std::array<Vec2, 3> line{body, mid, tip};
            cell.Fill([&](Vec2 p) { return Sdf::Polyline(p, line, Cell * 0.035); }, Palette::Ink);
        }
        sheet.Copy(cell, f * Cell, 0);
    }
    return sheet;
}

} // namespace

// Appends to out and leaves what it already holds in place. The pictures come out in the order of
// the calls, and the file names are fixed here, so renaming one changes the path under which it is
// stored.
void AddMenuTextures(Artgen::ImageList& out, TextSetter& text)
{
    const std::string dir = "Textures/Menu/";
    const auto add = [&](const std::string& name, Canvas canvas) {
        out.push_back({dir + name, std::move(canvas)});
    };
    add("Pause_Resume.png", Button(text, "Resume", 2.6, 0.5));
    add("Pause_Options.png", Button(text, "Options", 2.6, 0.5));
    add("Pause_Controls.png", Button(text, "Controls", 2.6, 0.5));
    add("Pause_RestartCheckpoint.png", Button(text, "Restart from checkpoint", 2.6, 0.5));
    add("Pause_RestartLevel.png", Button(text, "Restart level", 2.6, 0.5));
    add("Pause_MainMenu.png", Button(text, "Main menu", 2.6, 0.5));
    add("Pause_Quit.png", Button(text, "Quit", 2.6, 0.5));
    add("Menu_Controls.png", Button(text, "Controls", 1.5, 0.45));
    add("Controls.png", ControlsSheet(text));
    // Four pictures, "0 / 3" to "3 / 3", one for each count, all 180 x 72 pixels.
    for (int held = 0; held <= 3; ++held)
        add("Hud_Feathers_" + std::to_string(held) + ".png",
            Label(text, std::to_string(held) + " / 3", 0.9, 0.36, 0.75));
    add("Notice_Bouncy.png", Notice(text, "Bouncy line: click each corner, double-click to finish", 8.0, 0.5));
    add("Notice_Chain.png", Notice(text, "Chain: draw from one body to another", 8.0, 0.5));
    add("Notice_Rigid.png", Notice(text, "Line: hold the left button and draw; Shift for a disc", 8.0, 0.5));
    add("Notice_ContraptionSaved.png", Notice(text, "Contraption saved", 4.0, 0.4));
    add("Notice_ContraptionLoaded.png", Notice(text, "Contraption loaded", 4.0, 0.4));
    add("Notice_ScreenshotSaved.png", Notice(text, "Screenshot saved", 4.0, 0.4));
    // The names under the brush selector's ring.
    add("Brush_Rigid.png", Notice(text, "Rigid line", 1.6, 0.36));
    add("Brush_Chain.png", Notice(text, "Chain", 1.6, 0.36));
    add("Brush_Bouncy.png", Notice(text, "Bouncy line", 1.6, 0.36));
    add("Pause_Title.png", Label(text, "Paused", 3.2, 0.8, 0.7));
    add("Options_Back.png", Button(text, "Back", 2.2, 0.56));
    // The first entry spells out std::pair so that the type of the list can be deduced; the bare
    // braces after it are then converted to it. Each pair gives both the file name and the words,
    // such as Res_960x540.png with "960 x 540".
    for (const auto& [w, h] : {std::pair{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}})
        add("Res_" + std::to_string(w) + "x" + std::to_string(h) + ".png",
            Button(text, std::to_string(w) + " x " + std::to_string(h), 2.4, 0.56));
    add("Arrow_Left.png", Arrow(false));
    add("Arrow_Right.png", Arrow(true));
    add("Apply.png", Button(text, "Apply", 0.9, 0.5));
    add("Label_Resolution.png", Label(text, "Window", 2.0, 0.5));
    add("Label_Fullscreen.png", Label(text, "Full screen", 2.0, 0.5));
    add("Label_Ghost.png", Label(text, "Ghost", 1.2, 0.5));
    add("Label_Volume.png", Label(text, "Volume", 2.0, 0.5));
    add("Check_Off.png", CheckBox(false));
    add("Check_On.png", CheckBox(true));
    add("Slider.png", Slider());
    add("Knob.png", Knob());
    add("Panel.png", Panel(7.4, 4.6));
    add("Menu_Continue.png", Button(text, "Play", 2.8, 0.62));
    add("Menu_Options.png", Button(text, "Options", 2.4, 0.56));
    add("Menu_Credits.png", Button(text, "Credits", 2.4, 0.56));
    add("Menu_Sandbox.png", Button(text, "Sandbox", 2.4, 0.56));
    add("Menu_Quit.png", Button(text, "Quit", 2.4, 0.56));
    add("Label_Effects.png", Label(text, "Effects", 2.0, 0.5));
    // The digits and the three signs after them share one cell of 50 x 80 pixels and one letter
    // size, so pictures set side by side keep an even pitch.
    for (int digit = 0; digit <= 9; ++digit)
        add("Glyph_" + std::to_string(digit) + ".png", Label(text, std::to_string(digit), 0.25, 0.4, 0.7));
    add("Glyph_Percent.png", Label(text, "%", 0.25, 0.4, 0.7));
    add("Glyph_Colon.png", Label(text, ":", 0.25, 0.4, 0.7));
    add("Glyph_Dot.png", Label(text, ".", 0.25, 0.4, 0.7));
    // The assist mode's game speed, beside the full-screen box.
    add("Label_Speed.png", Label(text, "Speed", 1.2, 0.5));
    for (const int speed : {100, 80, 60})
        add("Speed_" + std::to_string(speed) + ".png", Button(text, std::to_string(speed) + " %", 1.1, 0.5));
    add("Credits.png", CreditsSheet(text));
    // The open, locked and hint pictures of both levels are all 400 x 112 pixels, so one can take
    // another's place without a change of layout.
    add("Menu_Level1.png", Button(text, "Level 1", 2.0, 0.56));
    add("Menu_Level2.png", Button(text, "Level 2", 2.0, 0.56));
    add("Menu_Level1_Locked.png", LockedButton(text, "Level 1", 2.0, 0.56));
    add("Menu_Level2_Locked.png", LockedButton(text, "Level 2", 2.0, 0.56));
    add("Menu_Level1_Hint.png", Button(text, "Finish the Prologue", 2.0, 0.56));
    add("Menu_Level2_Hint.png", Button(text, "Finish Level 1", 2.0, 0.56));
    add("Title.png", Label(text, "Oremba", 5.2, 1.6, 0.75, Palette::Sun));
    add("Background.png", Sky());
    add("Quorvel_Logo.png", Logo(text));
    // The two sheets skip add, which would put them under Textures/Menu/.
    out.push_back({"Animations/Title_600x256p_40f_12fps.png", TitleSheet(text)});
    out.push_back({"Animations/FX_Bird_12fps.png", BirdSheet()});
}

} // namespace Menuart
