#pragma once
#include "engine/logic/IState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class SpriteAnimation;

/// A sprite-sheet state: on entry it loads its sheet and frame layout into the sprite animation of
/// its machine's owner (found at Initialize; without one the state shows nothing). The characters,
/// torches and menu animations derive their states from it.
class AnimationState : public IState
{
    ENGINE_TYPE(Engine::AnimationState, Engine::IState)
  public:
    void Initialize() override;
    void Enter() override;
    void Describe(PropertyVisitor& visitor) override;

    SpriteAnimation* sprite = nullptr;
    std::vector<std::string> textures;
    bool loop = true;
    float speed = 1.0f;
    uint32_t startIndex = 0;
    uint32_t rows = 0;
    uint32_t cols = 0;
    std::vector<float> frameTimes;

  protected:
    /// Makes the texture at `path` the sprite's (through the resource manager's cache).
    void ShowTexture(const std::string& path);
    /// The sprite stands on (or past) its last frame.
    bool AtLastFrame() const;
    void RequestState(const std::string& stateName) const;
};

} // namespace Engine
