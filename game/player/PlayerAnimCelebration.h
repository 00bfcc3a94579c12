#pragma once
#include "game/player/AnimationState.h"

namespace Game
{

/// The character celebrates a feather: input is blocked while the sheet for its new feather count
/// plays once; then it stands (idle).
class PlayerAnimCelebration : public AnimationState
{
    ENGINE_TYPE(Game::PlayerAnimCelebration, Game::AnimationState)
  public:
    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override;

    PlayerController* player = nullptr;
};

} // namespace Game
