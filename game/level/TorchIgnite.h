#pragma once
#include "engine/logic/AnimationState.h"

#include <string>

namespace Engine
{
class SoundEmitter;
}

namespace Game
{

/// A torch catching fire: plays the ignition sheet and "IgniteSound" on the torch's emitter, and
/// goes to TorchLighten on the sheet's last frame; once the sound has ended the emitter falls
/// silent. Without an emitter the torch ignites silently. The emitter is not owned.
class TorchIgnite : public Engine::AnimationState
{
    ENGINE_TYPE(Game::TorchIgnite, Engine::AnimationState)
  public:
    /// Plays `track` on the emitter, unpaused, looping as the state's "Loop" says.
    static void PlayOn(Engine::SoundEmitter* emitter, const std::string& track, bool loop);

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Describe(Engine::PropertyVisitor& visitor) override;

    std::string igniteSound;
    std::string litSound;
    Engine::SoundEmitter* emitter = nullptr;
};

} // namespace Game
