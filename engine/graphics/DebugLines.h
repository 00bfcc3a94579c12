#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace Engine
{

/// The process-wide debug overlay: segments in world units that physics components and tools append
/// during a frame. The graphics system draws them (when the overlay is on) and empties the lists at
/// the end of every frame, so they never grow without bound.
class DebugLines
{
  public:
    static void Add(Vec2 from, Vec2 to, Color color);
    static void Clear();
    /// The F2 overlay (physics also outlines every body while it is on).
    static bool Enabled();
    static void SetEnabled(bool enabled);
    /// Keeps the lines collected and drawn whatever F2 says, for scenes whose shapes are drawn only
    /// by these lines. Counted: each holder pins once and unpins once.
    static void Pin(bool pinned);
    /// True while the lines are collected and drawn: the overlay is on or someone pins it.
    static bool Shown();

    /// End points, two per segment, and one colour per end point.
    static const std::vector<Vec2>& Points();
    static const std::vector<Color>& Colors();
};

} // namespace Engine
