#pragma once
#include "game/player/PlayerAnimationState.h"

class b2Fixture;

namespace Game
{

/// Death and recovery: after an impact the character's solid box stops colliding while the sheet
/// plays once forward and once backward; then play resumes where the character stands (idle), or the
/// level's opening pose follows when the level-ending flag is set. During the drop cutscene the
/// state waits frozen until the player's `resumeEnding` is set.
class PlayerAnimDie : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimDie, Game::PlayerAnimationState)
  public:
    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override;

    PlayerController* player = nullptr;
    b2Fixture* sensorFixture = nullptr;
    bool resumed = false;
};

} // namespace Game
