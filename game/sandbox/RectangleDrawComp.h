#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

namespace Game
{

/// The box tool: R down marks a corner, R held outlines the axis-aligned rectangle to the mouse, and
/// R released builds a dynamic PhysicBoxComp of that rectangle on a new object under the root.
class RectangleDrawComp : public Engine::LogicComp
{
    ENGINE_TYPE(Game::RectangleDrawComp, Engine::LogicComp)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void Update() override;

    Engine::Vec2 startCorner;

  private:
    bool started = false;
};

} // namespace Game
