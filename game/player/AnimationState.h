#pragma once
#include "engine/logic/IState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class SpriteAnimation;
}

namespace Game
{

class PlayerController;

/// Base of the character's animation states: on entry it loads its sheet and frame layout into the
/// sprite animation of its machine's owner (found at Initialize; without one the state shows nothing).
/// The player states list four textures, one per feather count (0 to 3); the one for the character's
/// count is shown.
class AnimationState : public Engine::IState
{
    ENGINE_TYPE(Game::AnimationState, Engine::IState)
  public:
    void Initialize() override;
    void Enter() override;
    void Describe(Engine::PropertyVisitor& visitor) override;

    Engine::SpriteAnimation* sprite = nullptr;
    std::vector<std::string> textures;
    bool loop = true;
    float speed = 1.0f;
    uint32_t startIndex = 0;
    uint32_t rows = 0;
    uint32_t cols = 0;
    std::vector<float> frameTimes;

  protected:
    /// The PlayerController beside the machine, or null.
    PlayerController* MachinePlayer() const;
    /// Shows textures[feathers] when the list has exactly four entries and the machine's object has a
    /// player controller.
    void ShowFeatherTexture();
    /// Makes the texture at `path` the sprite's (through the resource manager's cache).
    void ShowTexture(const std::string& path);
    /// The sprite stands on (or past) its last frame.
    bool AtLastFrame() const;
    void RequestState(const std::string& stateName) const;
};

} // namespace Game
