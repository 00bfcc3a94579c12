#pragma once
#include "engine/logic/AnimationState.h"

namespace Game
{

class PlayerController;

/// Base of the character's animation states: a sprite-sheet state that also sees the player
/// controller beside its machine. The player states list four textures, one per feather count
/// (0 to 3); the one for the character's count is shown.
class PlayerAnimationState : public Engine::AnimationState
{
    ENGINE_TYPE(Game::PlayerAnimationState, Engine::AnimationState)
  protected:
    /// The PlayerController beside the machine, or null.
    PlayerController* MachinePlayer() const;
    /// Shows textures[feathers] when the list has exactly four entries and the machine's object has a
    /// player controller.
    void ShowFeatherTexture();
};

} // namespace Game
