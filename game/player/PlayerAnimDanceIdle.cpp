/*
 * Runs the common animation entry, then has the base class pick the sheet for the feather count.
 */
#include "game/player/PlayerAnimDanceIdle.h"

#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimDanceIdle, Engine::StateMap);

void PlayerAnimDanceIdle::Enter()
{
    AnimationState::Enter();
    ShowFeatherTexture();
}

} // namespace Game
