#pragma once

#include "Image.h"

namespace Menuart
{

class TextSetter;

// Every menu texture, in the order they are written (paths below the output root).
void AddMenuTextures(Artgen::ImageList& out, TextSetter& text);

} // namespace Menuart
