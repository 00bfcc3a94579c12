#pragma once
#include "engine/logic/LogicComp.h"

namespace Game
{

/// The sandbox's save keys: F5 writes the contraption built so far to its file, F9 brings that file
/// back into the running sandbox under the root of this component's object. Reads and writes no keys.
class ContraptionKeys : public Engine::LogicComp
{
    ENGINE_TYPE(Game::ContraptionKeys, Engine::LogicComp)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void Update() override;

    /// Saves written and contraptions brought back by the keys so far (for whoever tells the player).
    unsigned saves = 0;
    unsigned loads = 0;
};

} // namespace Game
