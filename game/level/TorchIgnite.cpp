#include "game/level/TorchIgnite.h"

#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMachine.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/serialization/ISerializer.h"
#include "game/level/TorchLighten.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::TorchIgnite, Engine::StateMap);

void TorchIgnite::PlayOn(Engine::SoundEmitter* emitter, const std::string& track, bool loop)
{
    if (!emitter)
        return;
    emitter->Track = track;
    // Unpaused even before the emitter has a voice: the track it starts next must be heard.
    emitter->Paused = false;
    if (emitter->channel)
        emitter->channel.SetPaused(false);
    // The loop settings are applied only when the emitter has a channel to take them; -1 repeats
    // without end, 0 plays the track once.
    if (emitter->channel)
    {
        emitter->Looping = loop;
        emitter->channel.SetLoopCount(loop ? -1 : 0);
    }
}

void TorchIgnite::Initialize()
{
    AnimationState::Initialize();
    emitter = machine && machine->owner ? machine->owner->GetComponent<Engine::SoundEmitter>() : nullptr;
    // The sound is made while the scene loads: the emitter only plays tracks that already exist.
    if (emitter && !igniteSound.empty())
        Engine::AudioManager::Instance()->CreateTrack(igniteSound, emitter->Type, loop);
}

void TorchIgnite::Enter()
{
    AnimationState::Enter();
    if (sprite)
        sprite->Playing = true;
    PlayOn(emitter, igniteSound, loop);
}

void TorchIgnite::Update()
{
    if (AtLastFrame())
        RequestState(TorchLighten::typeRecord.name);
    // A missing channel counts like one that has stopped; naming litSound then keeps the ignition
    // track from being started again.
    if (emitter && (!emitter->channel || !emitter->channel.IsPlaying()))
        emitter->Track = litSound;
}

void TorchIgnite::Describe(Engine::PropertyVisitor& visitor)
{
    AnimationState::Describe(visitor);
    visitor.Value("IgniteSound", igniteSound);
}

} // namespace Game
