/*
 * Plays the celebration sheet for the current feather count with input blocked, then requests
 * idle; Exit gives input back however the state ends.
 */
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

// The base Enter runs first so the feather sheet replaces its texture. A negative count turns into
// a huge index when cast, fails the size test and swaps nothing.
void PlayerAnimCelebration::Enter()
{
    AnimationState::Enter();
    if (!player)
        return;
    player->BlockInput();
    // Not limited to four entries: any list long enough for the count shows its entry.
    if (const auto feathers = static_cast<size_t>(player->FeatherCount()); feathers < textures.size())
        ShowTexture(textures[feathers]);
}

void PlayerAnimCelebration::Update()
{
    if (AtLastFrame())
        RequestState(PlayerStateNames::Idle());
}

void PlayerAnimCelebration::Exit()
{
    if (player)
        player->UnblockInput();
}

} // namespace Game
