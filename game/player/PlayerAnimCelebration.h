#pragma once
#include "game/player/PlayerAnimationState.h"

namespace Game
{

/// The character celebrates a feather: input is blocked while the sheet for its new feather count
/// plays once; then it stands (idle).
class PlayerAnimCelebration : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimCelebration, Game::PlayerAnimationState)
  public:
    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override;

    PlayerController* player = nullptr;
};

} // namespace Game
