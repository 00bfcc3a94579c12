#pragma once
#include "game/player/AnimationState.h"

namespace Game
{

/// The character's animation: In the air while drawing. Shows the sheet for its feather count.
class PlayerAnimDanceJump : public AnimationState
{
    ENGINE_TYPE(Game::PlayerAnimDanceJump, Game::AnimationState)
  public:
    void Enter() override;
};

} // namespace Game
