#pragma once
#include "game/player/AnimationState.h"

namespace Game
{

/// The character's animation: Standing still while drawing (the dance). Shows the sheet for its feather
/// count.
class PlayerAnimDanceIdle : public AnimationState
{
    ENGINE_TYPE(Game::PlayerAnimDanceIdle, Game::AnimationState)
  public:
    void Enter() override;
};

} // namespace Game
