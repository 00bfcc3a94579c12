#pragma once

#include "Canvas.h"

namespace Artgen
{

// The loading screen's full-window picture (16:9): a dusk landscape with a branch in front of the moon at the
// top right, where the loading scene places its flute-playing runner.
Canvas DrawLoadingBackground();

} // namespace Artgen
