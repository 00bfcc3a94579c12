#pragma once

#include "Image.h"

namespace Menuart
{

class TextSetter;

// The glyph sheet the game sets run-time lines with (file names, error lines, object names): the
// printable ASCII characters 32 to 127, 16 to a row, each centred in an equal cell.
void AddFontAtlas(Artgen::ImageList& out, TextSetter& mono);

} // namespace Menuart
