/*
 * Gives the character's states their link to the player controller, found through the machine's
 * owner at each call, and picks the sheet matching its feather count.
 */
#include "game/player/PlayerAnimationState.h"

#include "engine/logic/StateMachine.h"
#include "engine/objects/GameObject.h"
#include "game/player/PlayerController.h"

namespace Game
{

PlayerController* PlayerAnimationState::MachinePlayer() const
{
    if (!machine || !machine->owner)
        return nullptr;
    return machine->owner->GetComponent<PlayerController>();
}

void PlayerAnimationState::ShowFeatherTexture()
{
    if (textures.size() != 4)
        return;
    // A negative count casts to a huge value and fails the size test too.
    if (const PlayerController* player = MachinePlayer();
        player && static_cast<size_t>(player->FeatherCount()) < textures.size())
        ShowTexture(textures[static_cast<size_t>(player->FeatherCount())]);
}

} // namespace Game
