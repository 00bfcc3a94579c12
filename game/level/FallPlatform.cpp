/*
 * Drops a platform and its sibling support, or lets both fall through everything, in answer to
 * collisions. The collision handler only records what happened in two flags, and the next Update
 * changes the bodies and clears the flags. Both Rigidbody pointers are found in Initialize and set
 * to null when their component is deleted, which is why the helpers accept null.
 */
#include "game/level/FallPlatform.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::FallPlatform, Engine::LogicManager);

namespace
{
void MakeDynamic(Engine::Rigidbody* rigidbody)
{
    if (rigidbody && rigidbody->body)
        rigidbody->body->SetType(b2_dynamicBody);
}

void MakeGhost(Engine::Rigidbody* rigidbody)
{
    if (!rigidbody || !rigidbody->body)
        return;
    // Sensor fixtures still report contacts but no longer collide, so the body passes through what
    // carried it.
    for (b2Fixture* f = rigidbody->body->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor())
            f->SetSensor(true);
    // Gravity does not move a sleeping body, so it must be awake to drop.
    rigidbody->body->SetAwake(true);
}
} // namespace

FallPlatform::~FallPlatform()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void FallPlatform::Initialize()
{
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    events->UnregisterAll(this);
    events->Register(this, &FallPlatform::OnCollisionStarted);
    events->Register(this, &FallPlatform::OnObjectDeleted);
    rigidbody = owner ? owner->GetComponent<Engine::Rigidbody>() : nullptr;
    Engine::GameObject* parent = owner ? owner->owner : nullptr;
    Engine::GameObject* trapObject = parent ? parent->FindChild(trapName) : nullptr;
    trap = trapObject ? trapObject->GetComponent<Engine::Rigidbody>() : nullptr;
    if (!trap)
        Engine::Console::Out() << "Fall platform " << (owner ? owner->name : std::string()) << ": no \""
                               << trapName << "\" with a Rigidbody beside it, it falls alone\n";
}

void FallPlatform::Shutdown()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void FallPlatform::Update()
{
    // When both flags are set in one update, the bodies become dynamic first and then ghosts, so
    // they fall and pass through things at once.
    if (playerTouched)
    {
        MakeDynamic(rigidbody);
        MakeDynamic(trap);
        playerTouched = false;
    }
    if (struck)
    {
        MakeGhost(rigidbody);
        MakeGhost(trap);
        struck = false;
    }
}

void FallPlatform::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    // The player is tested first, so a player landing from above counts as a touch and not as a
    // strike. Anything else must be solid and moving down: a y velocity of -3 strikes, 0 or 2 does
    // not.
    if (event.otherObject && event.otherObject->name == "Player")
        playerTouched = true;
    else if (event.otherFixture && !event.otherFixture->IsSensor() && event.otherVelocity.y < 0.0f)
        struck = true;
}

void FallPlatform::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (event.object == rigidbody)
        rigidbody = nullptr;
    if (event.object == trap)
        trap = nullptr;
}

void FallPlatform::Describe(Engine::PropertyVisitor& visitor)
{
    // No keys: what a copy carries of the platform's state.
    visitor.Copied(trapName);
    visitor.Copied(struck);
    visitor.Copied(playerTouched);
}

} // namespace Game
