/*
 * Releases a sibling's revolute joint after a collision that meets the configured condition.
 * Initialize finds the joint by the sibling's name, the collision handler sets `triggered`, and
 * Update does the release outside the handler. The joint pointer is dropped when the joint is
 * deleted or the component shuts down, and nothing fires without it.
 */
#include "game/level/FallingRocks.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/serialization/ISerializer.h"

#include <box2d/box2d.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::FallingRocks, Engine::LogicManager);

FallingRocks::~FallingRocks()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void FallingRocks::Initialize()
{
    joint = nullptr;
    // An empty name skips the search without a message; a name that leads to no joint is reported.
    if (!firstJoint.empty())
    {
        Engine::GameObject* parent = owner ? owner->owner : nullptr;
        Engine::GameObject* holder = parent ? parent->FindChild(firstJoint) : nullptr;
        joint = holder ? holder->GetComponent<Engine::RevoluteJoint>() : nullptr;
        if (!joint)
            Engine::Console::Out() << "Falling rocks " << (owner ? owner->name : std::string())
                                   << ": no RevoluteJoint on \"" << firstJoint << "\", they never fall\n";
    }
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    events->UnregisterAll(this);
    events->Register(this, &FallingRocks::OnCollisionStarted);
    events->Register(this, &FallingRocks::OnObjectDeleted);
}

void FallingRocks::Shutdown()
{
    joint = nullptr;
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void FallingRocks::Update()
{
    // `triggered` is not cleared here, so ReleaseJoint is called again on each later update while
    // `joint` is set.
    if (triggered && joint)
        joint->ReleaseJoint();
}

void FallingRocks::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    if (!event.otherObject || !event.ownFixture || !event.otherFixture)
        return;
    const bool sensor = event.ownFixture->IsSensor();
    const std::string& other = event.otherObject->name;
    bool fires = false;
    // With a target name the speed is ignored and only our sensor fixtures count.
    if (!targetName.empty())
        fires = other == targetName && sensor;
    else
    {
        // The speed the other body had when the contact began, as the step found it.
        const b2Vec2 v(event.otherVelocity.x, event.otherVelocity.y);
        // The comparison is strict: with a limit of 5, a velocity of (3, 4) has length 5 and does
        // not fire, while (6, 0) does, on a solid fixture as well as a sensor. A nameless object
        // on a sensor fires at any speed.
        fires = v.Length() > velocity || (other.empty() && sensor);
    }
    // A touch that comes while there is no joint is not remembered.
    if (fires && joint)
        triggered = true;
}

void FallingRocks::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (joint && event.object == joint)
        joint = nullptr;
}

void FallingRocks::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("Target", targetName);
    visitor.Value("FirstJoint", firstJoint);
    visitor.Value("Velocity", velocity);
}

} // namespace Game
