#pragma once
#include "game/player/PlayerAnimationState.h"

namespace Game
{

/// The character's animation: In the air while drawing. Shows the sheet for its feather count.
class PlayerAnimDanceJump : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimDanceJump, Game::PlayerAnimationState)
  public:
    void Enter() override;
};

} // namespace Game
