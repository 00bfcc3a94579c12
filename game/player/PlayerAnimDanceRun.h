#pragma once
#include "game/player/AnimationState.h"

namespace Game
{

/// The character's animation: Running while drawing. Shows the sheet for its feather count.
class PlayerAnimDanceRun : public AnimationState
{
    ENGINE_TYPE(Game::PlayerAnimDanceRun, Game::AnimationState)
  public:
    void Enter() override;
};

} // namespace Game
