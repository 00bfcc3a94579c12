#pragma once
#include "engine/logic/AnimationState.h"

#include <string>

namespace Engine
{
class SoundEmitter;
}

namespace Game
{

/// A lit torch: plays its sheet and silences the torch's emitter (its lit sound is empty). The
/// emitter is not owned.
class TorchLighten : public Engine::AnimationState
{
    ENGINE_TYPE(Game::TorchLighten, Engine::AnimationState)
  public:
    void Initialize() override;
    void Enter() override;
    void Describe(Engine::PropertyVisitor& visitor) override;

    std::string igniteSound;
    std::string litSound;
    Engine::SoundEmitter* emitter = nullptr;
};

} // namespace Game
