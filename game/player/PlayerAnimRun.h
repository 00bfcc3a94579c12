#pragma once
#include "game/player/PlayerAnimationState.h"

namespace Game
{

/// The character's animation: Running. Shows the sheet for its feather count.
class PlayerAnimRun : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimRun, Game::PlayerAnimationState)
  public:
    void Enter() override;
};

} // namespace Game
