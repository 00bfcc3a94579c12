/*
 * Does the common animation entry, then shows the sheet chosen by the feather count.
 */
#include "game/player/PlayerAnimIdle.h"

#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimIdle, Engine::StateMap);

void PlayerAnimIdle::Enter()
{
    AnimationState::Enter();
    ShowFeatherTexture();
}

} // namespace Game
