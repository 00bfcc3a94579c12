#pragma once
#include "engine/logic/LogicComp.h"

namespace Game
{

/// Keeps the debug lines shown while it is initialised, F2 or not: the sandbox's shapes are drawn only
/// by those lines. Placed in a scene like any component; reads and writes no keys.
class SketchOverlay : public Engine::LogicComp
{
    ENGINE_TYPE(Game::SketchOverlay, Engine::LogicComp)
  public:
    ~SketchOverlay() override;
    void Initialize() override;
    void Shutdown() override;
    void Update() override {}

  private:
    void Unpin();
    bool pinned = false;
};

} // namespace Game
