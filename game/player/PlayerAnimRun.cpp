/*
 * After the common animation entry, shows the sheet chosen by the feather count.
 */
#include "game/player/PlayerAnimRun.h"

#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimRun, Engine::StateMap);

void PlayerAnimRun::Enter()
{
    AnimationState::Enter();
    ShowFeatherTexture();
}

} // namespace Game
