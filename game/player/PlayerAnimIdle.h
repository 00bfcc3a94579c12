#pragma once
#include "game/player/AnimationState.h"

namespace Game
{

/// The character's animation: Standing still. Shows the sheet for its feather count.
class PlayerAnimIdle : public AnimationState
{
    ENGINE_TYPE(Game::PlayerAnimIdle, Game::AnimationState)
  public:
    void Enter() override;
};

} // namespace Game
