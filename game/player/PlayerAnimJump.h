#pragma once
#include "game/player/PlayerAnimationState.h"

namespace Game
{

/// The character's jump: plays up to the airborne pose on frame 12 and holds it there until another
/// state is entered. Shows the sheet for its feather count.
class PlayerAnimJump : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimJump, Game::PlayerAnimationState)
  public:
    static constexpr int32_t HeldFrame = 12;
    void Enter() override;
    void Update() override;
};

} // namespace Game
