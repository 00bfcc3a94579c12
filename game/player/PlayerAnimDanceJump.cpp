/*
 * Runs the common animation entry first and then selects the sheet that fits the feather count.
 */
#include "game/player/PlayerAnimDanceJump.h"

#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimDanceJump, Engine::StateMap);

void PlayerAnimDanceJump::Enter()
{
    AnimationState::Enter();
    ShowFeatherTexture();
}

} // namespace Game
