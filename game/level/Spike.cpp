/*
 * Turns collision events into kills and into a list of impaled bodies that move with the spike. A
 * touch adds a record with the simulation time at which the body is to become kinematic; Update
 * copies the spike body's velocities to the recorded bodies and makes the switch when that time
 * has come. The records hold raw Box2D pointers, so OnBodyDestroyed has to null them before Update
 * reads them again.
 */
#include "game/level/Spike.h"

#include "engine/window/FrameRateController.h"
#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/physics/BodyDestroyedEvent.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/ISerializer.h"
#include "game/drawing/BrushManager.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::Spike, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::Spike, Engine::ColliderBox);

Spike::~Spike()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void Spike::Initialize()
{
    rigidbody = owner ? owner->GetComponent<Engine::Rigidbody>() : nullptr;
    // The player is searched among the children of the spike's parent, so both must be siblings in
    // the scene. The brush manager comes from the same object.
    Engine::GameObject* parent = owner ? owner->owner : nullptr;
    Engine::GameObject* playerObject = parent ? parent->FindChild("Player") : nullptr;
    player = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr;
    brushManager = playerObject ? playerObject->GetComponent<BrushManager>() : nullptr;
    if (!player)
        Engine::Console::Out() << "Spike " << (owner ? owner->name : std::string())
                               << ": no \"Player\" with a PlayerController beside it\n";
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    // Dropping old registrations first keeps a second Initialize from registering the handlers
    // twice.
    events->UnregisterAll(this);
    events->Register(this, &Spike::OnCollisionStarted);
    events->Register(this, &Spike::OnBodyDestroyed);
    events->Register(this, &Spike::OnObjectDeleted);
}

void Spike::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    // Each pointer is only compared, not followed, and is cleared so that later handlers and
    // updates skip it.
    if (player && event.object == player)
        player = nullptr;
    if (brushManager && event.object == brushManager)
        brushManager = nullptr;
    if (rigidbody && event.object == rigidbody)
        rigidbody = nullptr;
}

void Spike::Shutdown()
{
    pinned.clear();
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void Spike::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    // Goes on only when the event's own side is this spike's body.
    if (!rigidbody || !rigidbody->body || !event.ownFixture || !event.otherFixture ||
        event.ownFixture->GetBody() != rigidbody->body)
        return;
    b2Body* other = event.otherFixture->GetBody();
    if (player && other == player->Body())
        player->Kill(Death::Instant);
    const double now = Engine::FrameRateController::Instance()->SimulationSeconds();
    // A dynamic body gets a record on each new touch; the earliest release time decides, as the
    // body is kinematic from then on. Other bodies count only if they are strokes, and get no
    // second record while one exists.
    if (other->GetType() == b2_dynamicBody)
        pinned.push_back({other, now, now + delay});
    else if (brushManager && brushManager->IsStroke(event.otherObject) &&
             std::none_of(pinned.begin(), pinned.end(), [&](const Pinned& p) { return p.body == other; }))
        pinned.push_back({other, now, now + delay});
}

void Spike::OnBodyDestroyed(const Engine::BodyDestroyedEvent& event)
{
    // Goes through the whole list, because one body can have several records.
    for (Pinned& p : pinned)
        if (p.body == event.body)
            p.body = nullptr;
    if (rigidbody && rigidbody->body == event.body)
        rigidbody = nullptr;
}

void Spike::Update()
{
    if (!brushManager || !rigidbody || !rigidbody->body)
        return;
    const double now = Engine::FrameRateController::Instance()->SimulationSeconds();
    const b2Body* own = rigidbody->body;
    for (auto it = pinned.begin(); it != pinned.end(); ++it)
    {
        b2Body* body = it->body;
        if (!body || !body->GetFixtureList())
        {
            // Erasing invalidates the iterator, so the loop ends here and the records behind this
            // one wait for the next update.
            pinned.erase(it);
            break;
        }
        // With a touch at 10.0 s and a delay of 0.5 s, an update at 10.4 s leaves the type alone
        // and one at 10.5 s switches it. A kinematic body keeps its given velocity whatever forces
        // or contacts act on it.
        if (body->GetType() != b2_kinematicBody && now >= it->releaseTime)
            body->SetType(b2_kinematicBody);
        // A static stroke stays where it is until the switch above makes it kinematic; Box2D
        // ignores velocities set on static bodies.
        if (body->GetType() != b2_staticBody)
        {
            body->SetLinearVelocity(own->GetLinearVelocity());
            body->SetAngularVelocity(own->GetAngularVelocity());
        }
    }
}

void Spike::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("DelayTime_InSeconds", delay);
}

} // namespace Game
