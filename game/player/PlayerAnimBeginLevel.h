#pragma once
#include "game/player/PlayerAnimationState.h"

namespace Game
{

/// The pose that opens a level: input is blocked (`scripted`) until its last frame, which also ends
/// the level-ending flag of a drop cutscene and hands control to the player (idle).
class PlayerAnimBeginLevel : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimBeginLevel, Game::PlayerAnimationState)
  public:
    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override;

    PlayerController* player = nullptr;
};

} // namespace Game
