/*
 * Turns text into a drawable shape made of capsule strokes. Glyphs are kept as pen strokes on a
 * small grid; building a text scales them to pixels, flips them upright for an image whose y runs
 * down, and collects them as segments with a bounding rectangle. The distance to the text is then
 * the smallest distance to a segment. Measuring and building step through the characters with the
 * same advances, so they must change together if centred text is to stay centred.
 */
#include "StrokeFont.h"

#include <algorithm>
#include <limits>
#include <map>

namespace Artgen
{

namespace
{

// One glyph: polylines of grid points (x 0..4 right, y 0..6 up), separated by the value -1.
using Strokes = std::vector<std::vector<Vec2>>;

const std::map<char, Strokes>& Glyphs()
{
    // Built once, on the first call, and shared by reference afterwards. Each inner list is one
    // pen stroke, and the pen lifts between lists: 'A' is its outline and then its bar.
    static const std::map<char, Strokes> glyphs = {
        {'A', {{{0, 0}, {0, 4}, {2, 6}, {4, 4}, {4, 0}}, {{0, 3}, {4, 3}}}},
        {'B',
         {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}},
          {{3, 3}, {4, 2}, {4, 1}, {3, 0}, {0, 0}}}},
        {'C', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}}}},
        {'D', {{{0, 0}, {0, 6}, {2, 6}, {4, 4}, {4, 2}, {2, 0}, {0, 0}}}},
        {'E', {{{4, 6}, {0, 6}, {0, 0}, {4, 0}}, {{0, 3}, {3, 3}}}},
        {'F', {{{4, 6}, {0, 6}, {0, 0}}, {{0, 3}, {3, 3}}}},
        {'G', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 3}, {2, 3}}}},
        {'H', {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'I', {{{1, 6}, {3, 6}}, {{2, 6}, {2, 0}}, {{1, 0}, {3, 0}}}},
        {'J', {{{4, 6}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {'K', {{{0, 0}, {0, 6}}, {{4, 6}, {0, 2}}, {{1, 3}, {4, 0}}}},
        {'L', {{{0, 6}, {0, 0}, {4, 0}}}},
        {'M', {{{0, 0}, {0, 6}, {2, 3}, {4, 6}, {4, 0}}}},
        {'N', {{{0, 0}, {0, 6}, {4, 0}, {4, 6}}}},
        {'O', {{{1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {1, 0}}}},
        {'P', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}}},
        {'Q',
         {{{1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {1, 0}}, {{2.5, 1.5}, {4, 0}}}},
        {'R', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}, {{2, 3}, {4, 0}}}},
        {'S',
         {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 4}, {1, 3}, {3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {'T', {{{0, 6}, {4, 6}}, {{2, 6}, {2, 0}}}},
        {'U', {{{0, 6}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 6}}}},
        {'V', {{{0, 6}, {2, 0}, {4, 6}}}},
        {'W', {{{0, 6}, {1, 0}, {2, 3}, {3, 0}, {4, 6}}}},
        {'X', {{{0, 0}, {4, 6}}, {{0, 6}, {4, 0}}}},
        {'Y', {{{0, 6}, {2, 3}, {4, 6}}, {{2, 3}, {2, 0}}}},
        {'Z', {{{0, 6}, {4, 6}, {0, 0}, {4, 0}}}},
        {'0',
         {{{1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {1, 0}}, {{0.5, 1}, {3.5, 5}}}},
        {'1', {{{1, 5}, {2, 6}, {2, 0}}, {{1, 0}, {3, 0}}}},
        {'2', {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {0, 0}, {4, 0}}}},
        {'3',
         {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}},
          {{1, 3}, {3, 3}}}},
        {'4', {{{3, 0}, {3, 6}, {0, 2}, {4, 2}}}},
        {'5', {{{4, 6}, {0, 6}, {0, 3}, {3, 3}, {4, 2}, {4, 1}, {3, 0}, {0, 0}}}},
        {'6', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}}},
        {'7', {{{0, 6}, {4, 6}, {1, 0}}}},
        {'8',
         {{{1, 3},
           {0, 4},
           {0, 5},
           {1, 6},
           {3, 6},
           {4, 5},
           {4, 4},
           {3, 3},
           {1, 3},
           {0, 2},
           {0, 1},
           {1, 0},
           {3, 0},
           {4, 1},
           {4, 2},
           {3, 3}}}},
        {'9', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 4}, {1, 3}, {4, 3}}}},
        {'/', {{{0, 0}, {4, 6}}}},
        {'-', {{{1, 3}, {3, 3}}}},
        {'+', {{{0, 3}, {4, 3}}, {{2, 1}, {2, 5}}}},
        {'.', {{{2, 0}, {2, 0}}}},
    };
    return glyphs;
}

// In grid units: a glyph is at most 4 wide, so an advance of 5 leaves a gap of 1.
constexpr double Advance = 5.0;
constexpr double SpaceAdvance = 3.0;

// A straight piece of a stroke, already in pixels; equal ends make a dot.
struct Segment
{
    Vec2 a;
    Vec2 b;
};

} // namespace

double StrokeFont::Width(const std::string& text, double capHeight)
{
    // The grid is 6 units high, so a unit is a sixth of the cap height.
    const double unit = capHeight / 6.0;
    double w = 0.0;
    for (char c : text)
        w += (c == ' ' ? SpaceAdvance : Advance) * unit;
    // The last character's gap is not part of the width: "F5" at cap height 20 is 10 - 1 = 9
    // units, or 30 pixels. For empty text the subtraction would go negative, hence the floor at 0.
    // The pen radius is not included, so strokes can reach that much further on either side.
    return std::max(0.0, w - unit);
}

Shape StrokeFont::Text(const std::string& text, Vec2 topLeft, double capHeight, double penRadius)
{
    const double unit = capHeight / 6.0;
    std::vector<Segment> segments;
    // Starts inside out, so that the first merge replaces it with a real rectangle.
    Rect bounds{1e9, 1e9, -1e9, -1e9};
    double x = topLeft.x;
    for (char c : text)
    {
        const auto it = Glyphs().find(c);
        // A character without a glyph, lower case included, draws nothing but still advances, as
        // it does in Width.
        if (it != Glyphs().end())
        {
            for (const auto& line : it->second)
            {
                for (size_t k = 0; k < line.size(); ++k)
                {
                    // Grid y runs up while image y runs down, so grid 6 lands on topLeft.y and
                    // grid 0 on the baseline one cap height below.
                    const Vec2 a{x + line[k].x * unit, topLeft.y + (6.0 - line[k].y) * unit};
                    const Vec2 b = k + 1 < line.size() ? Vec2{x + line[k + 1].x * unit,
                                                              topLeft.y + (6.0 - line[k + 1].y) * unit}
                                                       : a;
                    // The last point of a longer stroke has no successor and adds no segment; a
                    // stroke of a single point becomes a dot.
                    if (k + 1 < line.size() || line.size() == 1)
                        segments.push_back({a, b});
                    bounds = Merge(bounds, Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                                std::max(a.y, b.y)});
                }
            }
        }
        x += (c == ' ' ? SpaceAdvance : Advance) * unit;
    }
    // Blank text would otherwise return the inside-out bounds; this shape is infinitely far for
    // practical purposes and has an empty rectangle.
    if (segments.empty())
        return {[](Vec2) { return std::numeric_limits<double>::max(); }, Rect{0, 0, 0, 0}};
    // The shape owns its segments and keeps no reference to the text, so a temporary string may be
    // passed in. Each evaluation visits all the segments, which makes tight bounds worthwhile.
    return {[segments = std::move(segments), penRadius](Vec2 p)
            {
                double d = std::numeric_limits<double>::max();
                for (const Segment& s : segments)
                    d = std::min(d, Sdf::Segment(p, s.a, s.b, penRadius));
                return d;
            },
            Inflate(bounds, penRadius + 1.0)};
}

} // namespace Artgen
