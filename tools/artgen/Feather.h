#pragma once

#include "Painter.h"

namespace Artgen
{

// A loose feather from its quill end to its tip, in the painter's local units: a vane split by its shaft,
// with two notches so it reads as a feather rather than a leaf. Uses the painter's outline setting.
void DrawFeather(Painter& pen, Vec2 quill, Vec2 tip, double halfWidth, Color vane, Color shade);

} // namespace Artgen
