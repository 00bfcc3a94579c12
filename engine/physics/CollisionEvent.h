#pragma once
#include "engine/events/Event.h"

class b2Contact;
class b2Fixture;

namespace Engine
{

class GameObject;

/// What a collision event tells each component of one of the two objects: its own fixture, the other
/// object and fixture, and the contact. The pointers are Box2D's: valid only while the event is delivered.
class CollisionEvent : public Event
{
    ENGINE_TYPE(Engine::CollisionEvent, Event)
  public:
    CollisionEvent(b2Fixture* ownFixture, GameObject* otherObject, b2Fixture* otherFixture, b2Contact* contact)
        : ownFixture(ownFixture), otherObject(otherObject), otherFixture(otherFixture), contact(contact)
    {
    }
    /// Whether both fixtures of the contact (or, without a contact, the own and the other fixture)
    /// are sensors; false when either is missing. Lets listeners judge a contact without Box2D.
    bool BothSensors() const;

    b2Fixture* ownFixture;
    GameObject* otherObject;
    b2Fixture* otherFixture;
    b2Contact* contact;
};

} // namespace Engine
