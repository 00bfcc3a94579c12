/*
 * Translates Box2D contact callbacks into engine events and adjusts the restitution of contacts
 * with bouncy bodies. BeginContact and EndContact share Deliver, which finds the objects through
 * the body links and passes one event per side to SendToComponents. PreSolve works apart from the
 * events, using the list of bouncy bodies and the bounce settings.
 */
#include "engine/physics/ContactListener.h"

#include "engine/events/EventHandler.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/PhysicsLink.h"

#include <algorithm>

namespace Engine
{

void ContactListener::SendToComponents(const Event& event, GameObject* object)
{
    EventHandler* handler = EventHandler::Instance();
    // Most objects have no component listening: then there is nobody to deliver to.
    const TypeRecord* type = event.GetType();
    if (!handler->HasHandlers(type) ||
        std::none_of(object->components.begin(), object->components.end(),
                     [handler, type](const Component* c) { return handler->Listens(type, c); }))
        return;
    // Each nesting level has its own list, and a finished level's list is reused. The deque
    // matters: growing it at the back for a nested call leaves the outer call's reference valid,
    // which a vector would not.
    if (depth == receivers.size())
        receivers.emplace_back();
    std::vector<Component*>& list = receivers[depth++];
    list.assign(object->components.begin(), object->components.end());
    // The loop runs over the copy, so handlers may change the object's component list without
    // upsetting it.
    for (size_t i = 0; i < list.size(); ++i)
        handler->SendTo(event, list[i]);
    --depth;
}

template <class E> void ContactListener::Deliver(b2Contact* contact)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    GameObject* objectA = PhysicsLink::BodyObject(fixtureA->GetBody());
    GameObject* objectB = PhysicsLink::BodyObject(fixtureB->GetBody());
    // A body without a linked object, or one that so far carries only its Rigidbody, makes the
    // whole contact silent for both sides.
    if (!objectA || !objectB)
        return;
    {
        // Each event is seen from its receiver: B's components get B's fixture as their own and A
        // as the other.
        const E toB(fixtureB, objectA, fixtureA, contact);
        SendToComponents(toB, objectB);
    }
    // A handler of B may have cleared A's link (its body is being destroyed): then A hears nothing.
    if (PhysicsLink::BodyObject(fixtureA->GetBody()) != objectA)
        return;
    const E toA(fixtureA, objectB, fixtureB, contact);
    SendToComponents(toA, objectA);
}

void ContactListener::BeginContact(b2Contact* contact)
{
    Deliver<CollisionStartedEvent>(contact);
}

void ContactListener::EndContact(b2Contact* contact)
{
    Deliver<CollisionEndedEvent>(contact);
}

// The lower vertical speed decides, so swapping the two arguments gives the same result. With a
// max up speed of 10 and a speed of -4, e is 6 and the result is 0.36 times the bounciness. At
// -9.9, e would be 0.1, is replaced by 0.5, and gives 0.0025 times the bounciness.
float ContactListener::BounceRestitution(const b2Fixture* bouncy, const b2Fixture* other)
{
    const float maxUp = BounceSettings::MaxUpSpeed();
    const float v =
        std::min(bouncy->GetBody()->GetLinearVelocity().y, other->GetBody()->GetLinearVelocity().y);
    float e = maxUp + v;
    if (e < 0.2f)
        e = 0.5f;
    else if (e > maxUp)
        e = maxUp;
    const float ratio = e / maxUp;
    return BounceSettings::Bounciness() * ratio * ratio;
}

void ContactListener::PreSolve(b2Contact* contact, const b2Manifold*)
{
    if (bouncyBodies.empty())
        return;
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    const b2Body* bodyA = fixtureA->GetBody();
    const b2Body* bodyB = fixtureB->GetBody();
    const float minDown = BounceSettings::MinDownSpeed();
    for (const b2Body* entry : bouncyBodies)
    {
        // Against a dynamic body the bounce applies at once; against a static or kinematic one the
        // bouncy body must also move down fast enough. With minDown at -2, a speed of -3 qualifies
        // and -1 leaves the restitution alone.
        if (entry == bodyA && (bodyB->GetType() == b2_dynamicBody || bodyA->GetLinearVelocity().y <= minDown))
            contact->SetRestitution(BounceRestitution(fixtureA, fixtureB));
        if (entry == bodyB)
        {
            if (bodyA->GetType() == b2_dynamicBody || bodyB->GetLinearVelocity().y <= minDown)
                contact->SetRestitution(BounceRestitution(fixtureB, fixtureA));
            break;
        }
    }
}

// Duplicates are not filtered, and RemoveBouncyBody takes out one entry per call.
void ContactListener::AddBouncyBody(b2Body* body)
{
    bouncyBodies.push_back(body);
}

void ContactListener::RemoveBouncyBody(b2Body* body)
{
    const auto it = std::find(bouncyBodies.begin(), bouncyBodies.end(), body);
    if (it == bouncyBodies.end())
        return;
    *it = bouncyBodies.back();
    bouncyBodies.pop_back();
}

} // namespace Engine
