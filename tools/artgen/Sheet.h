#pragma once

#include "Canvas.h"

#include <functional>

namespace Artgen
{

// Lays out frames row by row, left to right, from the top-left cell, which is the order in which the
// engine's animated sprites step through a sheet.
Canvas MakeSheet(int columns, int rows, int cellWidth, int cellHeight,
                 const std::function<Canvas(int)>& frame);

} // namespace Artgen
