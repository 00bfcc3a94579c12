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

namespace
{
Vec2 VelocityOf(const b2Fixture* fixture)
{
    const b2Vec2 v = fixture->GetBody()->GetLinearVelocity();
    return {v.x, v.y};
}
} // namespace

template <class E>
void ContactListener::Deliver(b2Fixture* fixtureA, b2Fixture* fixtureB, b2Contact* contact,
                              const b2Manifold& manifold, Vec2 velocityA, Vec2 velocityB)
{
    GameObject* objectA = PhysicsLink::BodyObject(fixtureA->GetBody());
    GameObject* objectB = PhysicsLink::BodyObject(fixtureB->GetBody());
    if (!objectA || !objectB)
        return;
    {
        const E toB(fixtureB, objectA, fixtureA, contact, velocityB, velocityA, &manifold);
        SendToComponents(toB, objectB);
    }
    // A handler of B may have cleared A's link (its body is being destroyed): then A hears nothing.
    if (PhysicsLink::BodyObject(fixtureA->GetBody()) != objectA)
        return;
    const E toA(fixtureA, objectB, fixtureB, contact, velocityA, velocityB, &manifold);
    SendToComponents(toA, objectA);
}

void ContactListener::Seen(b2Contact* contact, bool began)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    const Vec2 velocityA = VelocityOf(fixtureA);
    const Vec2 velocityB = VelocityOf(fixtureB);
    if (!collecting && !fixtureA->GetBody()->GetWorld()->IsLocked())
    {
        // Outside a step (a body destroyed while touching): nothing of Box2D is running, deliver now.
        if (began)
            Deliver<CollisionStartedEvent>(fixtureA, fixtureB, contact, *contact->GetManifold(), velocityA,
                                           velocityB);
        else
            Deliver<CollisionEndedEvent>(fixtureA, fixtureB, contact, *contact->GetManifold(), velocityA,
                                         velocityB);
        return;
    }
    // Contacts of bodies that name no object reach nobody: they need no place in the queue.
    if (!PhysicsLink::BodyObject(fixtureA->GetBody()) || !PhysicsLink::BodyObject(fixtureB->GetBody()))
        return;
    if (queued == queue.size())
        queue.emplace_back();
    Queued& entry = queue[queued++];
    entry.began = began;
    entry.fixtureA = fixtureA;
    entry.fixtureB = fixtureB;
    entry.velocityA = velocityA;
    entry.velocityB = velocityB;
    // A contact that began, or ended because its shapes parted, lives at least until the queue is
    // delivered (bodies and fixtures are not destroyed meanwhile). One that ended still touching is
    // being destroyed (its bodies' boxes parted): Box2D frees it right after this call.
    entry.contact = began || !contact->IsTouching() ? contact : nullptr;
    entry.manifold = *contact->GetManifold();
}

void ContactListener::DeliverQueued()
{
    // Index loop over a count read each time, each entry copied before it is delivered: whatever a
    // handler makes Box2D report meanwhile joins the queue (which may grow) and is delivered in turn.
    for (size_t i = 0; i < queued; ++i)
    {
        const Queued entry = queue[i];
        if (entry.began)
            Deliver<CollisionStartedEvent>(entry.fixtureA, entry.fixtureB, entry.contact, entry.manifold,
                                           entry.velocityA, entry.velocityB);
        else
            Deliver<CollisionEndedEvent>(entry.fixtureA, entry.fixtureB, entry.contact, entry.manifold,
                                         entry.velocityA, entry.velocityB);
    }
    queued = 0;
}

void ContactListener::BeginContact(b2Contact* contact)
{
    Seen(contact, true);
}

void ContactListener::EndContact(b2Contact* contact)
{
    Seen(contact, false);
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
