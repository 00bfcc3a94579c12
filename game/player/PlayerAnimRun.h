#pragma once
#include "game/player/AnimationState.h"

namespace Game
{

/// The character's animation: Running. Shows the sheet for its feather count.
class PlayerAnimRun : public AnimationState
{
    ENGINE_TYPE(Game::PlayerAnimRun, Game::AnimationState)
  public:
    void Enter() override;
};

} // namespace Game
