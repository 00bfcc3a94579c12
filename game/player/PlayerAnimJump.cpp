/*
 * Starts the sheet for the feather count and, from Update, stops playback when the index equals
 * HeldFrame, leaving that pose showing.
 */
#include "game/player/PlayerAnimJump.h"

#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimJump, Engine::StateMap);

void PlayerAnimJump::Enter()
{
    AnimationState::Enter();
    ShowFeatherTexture();
}

void PlayerAnimJump::Update()
{
    if (sprite && sprite->Index == HeldFrame)
        sprite->Playing = false;
}

} // namespace Game
