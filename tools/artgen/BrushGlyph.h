#pragma once

#include "Painter.h"

namespace Artgen
{

// The symbol of each brush as the brush icons and pickups show it.
enum class Glyph
{
    Rigid,
    Bouncy,
    Chain,
    Cross
};

struct GlyphInk
{
    Color fill;
    Color highlight;
    Color outline;
};

// Draws the symbol centred on the painter's origin, about 80 local units across, along the rising diagonal
// (the selector fans its icons out along the other one, so the symbols never line up with the fan).
void DrawGlyph(Painter& pen, Glyph glyph, const GlyphInk& ink);

} // namespace Artgen
