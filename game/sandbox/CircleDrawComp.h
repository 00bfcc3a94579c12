#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

namespace Game
{

/// The ellipse tool: C down marks a corner, C held outlines the ellipse inscribed in the rectangle to
/// the mouse, and C released builds a PhysicCircleComp of it on a new object under the root.
class CircleDrawComp : public Engine::LogicComp
{
    ENGINE_TYPE(Game::CircleDrawComp, Engine::LogicComp)
  public:
    static constexpr int OutlineSegments = 30;

    void Initialize() override {}
    void Shutdown() override {}
    void Update() override;

    Engine::Vec2 startCorner;

  private:
    bool started = false;
};

} // namespace Game
