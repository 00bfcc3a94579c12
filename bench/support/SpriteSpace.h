#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace Engine
{
class Space;
}

namespace Bench
{

/// A space of square sprites `size` wide at `places`, all sharing texture, program and `color`, with a
/// camera at the origin (through the main viewport). `still` marks every sprite's transform as scenery
/// that reports its own moves. The space is initialised and then taken out of the scene again: each
/// benchmark puts in only the spaces it draws.
Engine::Space* BuildSpriteSpace(const char* name, const std::vector<Engine::Vec2>& places, float size,
                                Engine::Color color, bool still);

} // namespace Bench
