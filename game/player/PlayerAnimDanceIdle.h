#pragma once
#include "game/player/PlayerAnimationState.h"

namespace Game
{

/// The character's animation: Standing still while drawing (the dance). Shows the sheet for its feather
/// count.
class PlayerAnimDanceIdle : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimDanceIdle, Game::PlayerAnimationState)
  public:
    void Enter() override;
};

} // namespace Game
