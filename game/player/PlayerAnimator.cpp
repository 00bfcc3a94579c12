/*
 * Finds the state machine on the owner and passes animation requests to it, choosing between plain
 * and dance names.
 */
#include "game/player/PlayerAnimator.h"

#include "engine/logic/StateMachine.h"
#include "engine/objects/GameObject.h"

namespace Game
{

void PlayerAnimator::FindMachine(const Engine::GameObject* owner)
{
    machine = owner ? owner->GetComponent<Engine::StateMachine>() : nullptr;
}

void PlayerAnimator::Request(const std::string& plainName, const std::string* danceName) const
{
    if (!machine)
        return;
    // The dance name needs both an active stroke and a name from the caller.
    machine->ChangeState(drawing && danceName ? *danceName : plainName);
}

} // namespace Game
