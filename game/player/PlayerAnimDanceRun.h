#pragma once
#include "game/player/PlayerAnimationState.h"

namespace Game
{

/// The character's animation: Running while drawing. Shows the sheet for its feather count.
class PlayerAnimDanceRun : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimDanceRun, Game::PlayerAnimationState)
  public:
    void Enter() override;
};

} // namespace Game
