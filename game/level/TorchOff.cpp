/*
 * Holds a torch unlit until its target is near, then asks the state machine for the igniting state
 * by type name. Initialize finds the target and listens for its deletion, and Update compares
 * world positions while the state runs. The "Lit" property passes through its own read, write and
 * copy functions; a value read as true makes Initialize start the machine in the burning state
 * instead.
 */
#include "game/level/TorchOff.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMachine.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "game/level/TorchIgnite.h"
#include "game/level/TorchLighten.h"

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::TorchOff, Engine::StateMap);

void TorchOff::Initialize()
{
    AnimationState::Initialize();
    Engine::GameObject* object =
        targetPath.empty() ? nullptr : Engine::Scene::Instance()->FindObject(targetPath);
    target = object ? object->GetComponent<Engine::TransformComp>() : nullptr;
    // Clears earlier registrations first, so initialising twice still leaves one handler.
    Engine::EventHandler::Instance()->UnregisterAll(this);
    Engine::EventHandler::Instance()->Register(this, &TorchOff::OnObjectDeleted);
    // The machine enters its current state after every state is initialised: a torch that was lit
    // when it was saved enters the lit state instead of waiting for its target again.
    if (lit && machine && machine->currentState == this && !machine->StartIn(TorchLighten::typeRecord.name))
        Engine::Console::Out() << "A lit torch has no " << TorchLighten::typeRecord.name
                               << " state: it stays off\n";
}

TorchOff::~TorchOff()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void TorchOff::Shutdown()
{
    // With the target cleared, a late Update returns at its first check.
    target = nullptr;
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void TorchOff::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    // The target is a component pointer held across updates; clearing it on deletion keeps Update
    // from reading freed memory, and the torch then stays off.
    if (target && event.object == target)
        target = nullptr;
}

void TorchOff::Enter()
{
    // The base runs first, so that the stop below has the last word on whether the sheet plays.
    AnimationState::Enter();
    if (sprite)
        sprite->Playing = false;
}

void TorchOff::Update()
{
    if (!target || !machine || !machine->owner)
        return;
    auto* own = machine->owner->GetComponent<Engine::TransformComp>();
    if (!own)
        return;
    const Engine::Transform2D a = target->GetWorldTransform();
    const Engine::Transform2D b = own->GetWorldTransform();
    // The comparison is strict: offsets of 3 and 4 give a distance of 5, which ignites with a
    // range of 5.5 but not with 5. A range of 0 never ignites, even at the same spot.
    if (std::hypot(a.translateX - b.translateX, a.translateY - b.translateY) < detectRange)
        RequestState(TorchIgnite::typeRecord.name);
}

void TorchOff::Describe(Engine::PropertyVisitor& visitor)
{
    // One static property object serves all torches: it holds only member function pointers, and
    // the instance is passed to Custom below.
    static const Engine::MemberProperty<TorchOff> litFlag(&TorchOff::ReadLit, &TorchOff::WriteLit,
                                                          &TorchOff::CopyLit);
    AnimationState::Describe(visitor);
    visitor.Value("Target", targetPath);
    visitor.Value("Detect_range", detectRange);
    visitor.Custom("Lit", *this, litFlag);
}

void TorchOff::ReadLit(Engine::ISerializer& serializer, const char* key)
{
    serializer.ReadBool(key, &lit);
}

void TorchOff::WriteLit(Engine::ISerializer& serializer, const char* key)
{
    // Only a torch that has caught fire writes the key: a level file saved before play stays as it was.
    const Engine::IState* current = machine ? machine->GetCurrentState() : nullptr;
    // Igniting counts as burning, so a torch saved halfway through the ignition sheet comes back
    // lit. The state is recognised by name, so the states must carry their type names.
    const bool burning = lit || (current && (current->name == TorchIgnite::typeRecord.name ||
                                             current->name == TorchLighten::typeRecord.name));
    // Writes the local result and leaves the lit member of the running torch unchanged.
    if (burning)
        serializer.WriteBool(key, &burning);
}

void TorchOff::CopyLit(const TorchOff& from)
{
    lit = from.lit;
}

} // namespace Game
