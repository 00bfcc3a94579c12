#include "game/player/PlayerAnimCelebration.h"

#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerStateNames.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimCelebration, Engine::StateMap);

void PlayerAnimCelebration::Initialize()
{
    AnimationState::Initialize();
    player = MachinePlayer();
}

void PlayerAnimCelebration::Enter()
{
    AnimationState::Enter();
    if (!player)
        return;
    player->scripted = true;
    // Not limited to four entries: any list long enough for the count shows its entry.
    if (player->feathers < textures.size())
        ShowTexture(textures[player->feathers]);
}

void PlayerAnimCelebration::Update()
{
    if (AtLastFrame())
        RequestState(PlayerStateNames::Idle());
}

void PlayerAnimCelebration::Exit()
{
    if (player)
        player->scripted = false;
}

} // namespace Game
