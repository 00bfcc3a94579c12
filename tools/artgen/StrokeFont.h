#pragma once

#include "Canvas.h"
#include "Shape.h"

#include <string>
#include <vector>

namespace Artgen
{

// Capital letters, digits and a few signs drawn as round-ended strokes on a 4 x 6 grid, so that labels
// need no font file. Text is laid out in pixels from its top-left corner.
class StrokeFont
{
  public:
    // Width of the text in pixels at the given cap height (letter advance 5 grid units, space 3).
    static double Width(const std::string& text, double capHeight);
    // The text as one shape: strokes of the given pen radius (pixels); unknown characters are skipped.
    static Shape Text(const std::string& text, Vec2 topLeft, double capHeight, double penRadius);
};

} // namespace Artgen
