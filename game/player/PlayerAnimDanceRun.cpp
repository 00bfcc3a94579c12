/*
 * Leaves playback to the base class and, after its entry, selects the sheet for the feather count.
 */
#include "game/player/PlayerAnimDanceRun.h"

#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimDanceRun, Engine::StateMap);

void PlayerAnimDanceRun::Enter()
{
    AnimationState::Enter();
    ShowFeatherTexture();
}

} // namespace Game
