#pragma once
#include "engine/core/Vec2.h"
#include "engine/events/Event.h"

class b2Contact;
class b2Fixture;
struct b2Manifold;

namespace Engine
{

class GameObject;

/// What a collision event tells each component of one of the two objects: its own fixture, the other
/// object and fixture, the bodies' velocities and the contact's manifold when the contact began or
/// ended, and the contact itself (null for a contact Box2D destroyed inside a step: it is freed before
/// the step's contacts are delivered). The pointers are valid only while the event is delivered.
class CollisionEvent : public Event
{
    ENGINE_TYPE(Engine::CollisionEvent, Event)
  public:
    CollisionEvent(b2Fixture* ownFixture, GameObject* otherObject, b2Fixture* otherFixture, b2Contact* contact)
        : ownFixture(ownFixture), otherObject(otherObject), otherFixture(otherFixture), contact(contact)
    {
    }
    CollisionEvent(b2Fixture* ownFixture, GameObject* otherObject, b2Fixture* otherFixture,
                   b2Contact* contact, Vec2 ownVelocity, Vec2 otherVelocity, const b2Manifold* manifold)
        : ownFixture(ownFixture), otherObject(otherObject), otherFixture(otherFixture), contact(contact),
          ownVelocity(ownVelocity), otherVelocity(otherVelocity), manifold(manifold)
    {
    }
    /// Whether both fixtures of the contact (or, without a contact, the own and the other fixture)
    /// are sensors; false when either is missing. Lets listeners judge a contact without Box2D.
    bool BothSensors() const;

    b2Fixture* ownFixture;
    GameObject* otherObject;
    b2Fixture* otherFixture;
    b2Contact* contact;
    /// The linear velocities of the own and the other fixture's bodies when the contact was seen.
    Vec2 ownVelocity;
    Vec2 otherVelocity;
    /// The contact's manifold when it was seen (its local normal is in body A's frame).
    const b2Manifold* manifold = nullptr;
};

} // namespace Engine
