#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

class b2Body;

namespace Game
{

/// Debug-line drawing and point tests shared by the sandbox shapes and tools (world units).
class SketchOutline
{
  public:
    static constexpr Engine::Color Green{0, 1, 0, 1};
    static constexpr Engine::Color Red{1, 0, 0, 1};
    static constexpr Engine::Color Blue{0, 0, 1, 1};
    static constexpr Engine::Color White{1, 1, 1, 1};

    /// Every polygon and circle fixture of the body, in the body's current pose.
    static void Body(const b2Body* body, Engine::Color color);
    /// The rectangle of half width `halfWidth` around the segment from a to b.
    static void Band(Engine::Vec2 a, Engine::Vec2 b, float halfWidth, Engine::Color color);
    /// A square of side `side` centred on the point.
    static void Square(Engine::Vec2 centre, float side, Engine::Color color);
    /// True when p lies in the rectangle of half width `halfWidth` around the segment from a to b
    /// (tested in the segment's own frame; a segment without length holds no point).
    static bool InBand(Engine::Vec2 p, Engine::Vec2 a, Engine::Vec2 b, float halfWidth);
    /// The world point in the body's frame.
    static Engine::Vec2 ToBodyFrame(const b2Body* body, Engine::Vec2 world);
    static bool IsFinite(Engine::Vec2 p);
};

} // namespace Game
