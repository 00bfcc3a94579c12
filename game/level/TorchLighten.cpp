/*
 * Starts the burning sheet of a torch and switches the emitter to litSound. The emitter comes from
 * the machine's owner, the same component TorchIgnite uses, so PlayOn here replaces the track set
 * by that state. There is no Update here, so this state asks the machine for no further state.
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
    if (sprite)
        sprite->Playing = true;
    // A null emitter needs no test here, because PlayOn returns at once for it.
    TorchIgnite::PlayOn(emitter, litSound, loop);
}

Engine::IState* TorchLighten::Clone() const
{
    auto* copy = dynamic_cast<TorchLighten*>(AnimationState::Clone());
    if (copy)
        copy->igniteSound = igniteSound;
    return copy;
}

void TorchLighten::Deserialize(Engine::ISerializer& serializer)
{
    AnimationState::Deserialize(serializer);
    serializer.ReadString("IgniteSound", &igniteSound);
}

void TorchLighten::Serialize(Engine::ISerializer& serializer)
{
    AnimationState::Serialize(serializer);
    serializer.WriteString("IgniteSound", &igniteSound);
}

} // namespace Game
