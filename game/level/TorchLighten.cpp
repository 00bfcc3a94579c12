/*
 * Runs the burning state of a torch: Initialize finds the emitter on the machine's owner, and
 * Enter starts the sheet and hands the lit sound to TorchIgnite::PlayOn. The base class is
 * Engine::AnimationState, not the Game::AnimationState used for the player.
 */
#include "game/level/TorchLighten.h"

#include "engine/audio/SoundEmitter.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMachine.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/serialization/ISerializer.h"
#include "game/level/TorchIgnite.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::TorchLighten, Engine::StateMap);

void TorchLighten::Initialize()
{
    AnimationState::Initialize();
    emitter = machine && machine->owner ? machine->owner->GetComponent<Engine::SoundEmitter>() : nullptr;
}

void TorchLighten::Enter()
{
    AnimationState::Enter();
    // Set after the base Enter, so this value is the one that stands.
    if (sprite)
        sprite->Playing = true;
    // PlayOn returns at once on a null emitter, so no check is needed here.
    TorchIgnite::PlayOn(emitter, litSound, loop);
}

void TorchLighten::Describe(Engine::PropertyVisitor& visitor)
{
    AnimationState::Describe(visitor);
    visitor.Value("IgniteSound", igniteSound);
}

} // namespace Game
