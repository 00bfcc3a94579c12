/*
 * Makes bodies that touch a platform follow its changes of velocity. The collision handlers keep
 * the list of riders, and Update adds the platform's velocity change since the last update to each
 * of them. Sideways changes go to every non-static rider, vertical ones only to those that
 * StandsOn finds resting on the platform. Deleted bodies leave the list, since it holds plain
 * pointers.
 */
#include "game/level/MovingPlatform.h"

#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/ISerializer.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::MovingPlatform, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::MovingPlatform, Engine::Rigidbody);

MovingPlatform::MovingPlatform()
{
    // Registered here and not in Initialize, so a repeated Initialize cannot register the handlers
    // twice.
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    events->Register(this, &MovingPlatform::OnCollisionStarted);
    events->Register(this, &MovingPlatform::OnCollisionEnded);
    events->Register(this, &MovingPlatform::OnObjectDeleted);
}

MovingPlatform::~MovingPlatform()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void MovingPlatform::Initialize()
{
    rigidbody = owner ? owner->GetComponent<Engine::Rigidbody>() : nullptr;
}

void MovingPlatform::Update()
{
    if (!rigidbody || !rigidbody->body)
        return;
    const b2Vec2 v = rigidbody->body->GetLinearVelocity();
    const float dx = v.x - lastVelocity.x;
    const float dy = v.y - lastVelocity.y;
    // Stored before the early return and even without riders, so a body that arrives later gets
    // only later changes, not the whole speed.
    lastVelocity = {v.x, v.y};
    if (dx == 0.0f && dy == 0.0f)
        return;
    // Adding the change keeps the rider's own motion: when the platform turns from 2 to -2, a
    // rider at 2.5 goes to -1.5 and is still 0.5 faster than it.
    for (Engine::Rigidbody* rider : riders)
    {
        b2Body* body = rider->body;
        if (!body || body->GetType() == b2_staticBody)
            continue;
        const b2Vec2 r = body->GetLinearVelocity();
        // Only what stands on the platform goes up and down with it: a body beside or under it is
        // pushed by the contact alone.
        const float carriedY = dy != 0.0f && StandsOn(*body) ? dy : 0.0f;
        // Box2D wakes the body for a non-zero velocity.
        body->SetLinearVelocity({r.x + dx, r.y + carriedY});
    }
}

bool MovingPlatform::StandsOn(const b2Body& rider) const
{
    const b2Body* own = rigidbody ? rigidbody->body : nullptr;
    if (!own)
        return false;
    // Up is against the rider's own gravity: with world gravity (0, -10) and a scale of -1 it
    // points down, so a rider pressed against the underside counts as standing.
    b2Vec2 up = -rider.GetGravityScale() * rider.GetWorld()->GetGravity();
    // Without gravity there is no up, and so no standing.
    if (up.Normalize() == 0.0f)
        return false;
    for (const b2ContactEdge* edge = own->GetContactList(); edge; edge = edge->next)
    {
        const b2Contact* contact = edge->contact;
        // Box2D lists a contact as soon as the bounding boxes overlap, so touching has to be
        // checked as well.
        if (edge->other != &rider || !contact->IsTouching() || contact->GetFixtureA()->IsSensor() ||
            contact->GetFixtureB()->IsSensor())
            continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // The manifold's normal points from fixture A to fixture B.
        const b2Vec2 outward = contact->GetFixtureA()->GetBody() == own ? manifold.normal : -manifold.normal;
        // Both vectors have length 1, so the product is the cosine of the angle between them and
        // the limit is about 45 degrees: a normal 30 degrees off gives 0.87 and counts, 60 degrees
        // gives 0.5 and does not.
        if (b2Dot(outward, up) > 0.7071f)
            return true;
    }
    return false;
}

void MovingPlatform::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    if (!event.otherObject)
        return;
    auto* rider = event.otherObject->GetComponent<Engine::Rigidbody>();
    // A rider listed twice would get each velocity change twice.
    if (rider && rider != rigidbody && std::find(riders.begin(), riders.end(), rider) == riders.end())
        riders.push_back(rider);
}

void MovingPlatform::OnCollisionEnded(const Engine::CollisionEndedEvent& event)
{
    if (!event.otherObject)
        return;
    if (auto* rider = event.otherObject->GetComponent<Engine::Rigidbody>())
        std::erase(riders, rider);
}

void MovingPlatform::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (event.object == rigidbody)
        rigidbody = nullptr;
    std::erase_if(riders, [&](const Engine::Rigidbody* rider)
                  { return static_cast<const Engine::IBase*>(rider) == event.object; });
}

void MovingPlatform::Describe(Engine::PropertyVisitor& visitor)
{
    DescribeEnabled(visitor);
}

} // namespace Game
