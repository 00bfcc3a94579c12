/*
 * Blocks input while the opening pose plays, then clears the level-ending flag and requests idle
 * on the last frame. Exit unblocks too, so control also returns when another state cuts the pose
 * short.
 */
#include "game/player/PlayerAnimBeginLevel.h"

#include "engine/app/Application.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerStateNames.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimBeginLevel, Engine::StateMap);

void PlayerAnimBeginLevel::Initialize()
{
    AnimationState::Initialize();
    player = MachinePlayer();
}

void PlayerAnimBeginLevel::Enter()
{
    AnimationState::Enter();
    if (player)
        player->BlockInput();
}

void PlayerAnimBeginLevel::Update()
{
    if (!AtLastFrame())
        return;
    Engine::Application* app = Engine::Application::Instance();
    if (app->levelEnding)
    {
        // PlayerAnimDie reads this flag too: left set, a later death would start in reverse.
        app->levelEnding = false;
        if (player)
            player->UnblockInput();
    }
    RequestState(PlayerStateNames::Idle());
}

void PlayerAnimBeginLevel::Exit()
{
    if (player)
        player->UnblockInput();
}

} // namespace Game
