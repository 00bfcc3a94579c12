#pragma once
#include "game/player/PlayerAnimationState.h"

namespace Game
{

/// The character's animation: Standing still. Shows the sheet for its feather count.
class PlayerAnimIdle : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimIdle, Game::PlayerAnimationState)
  public:
    void Enter() override;
};

} // namespace Game
