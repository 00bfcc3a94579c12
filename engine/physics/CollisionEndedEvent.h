#pragma once
#include "engine/events/Event.h"

class b2Contact;
class b2Fixture;

namespace Engine
{

class GameObject;

/// Sent to every component of each of two objects whose fixtures stop touching (also when one of them is
/// destroyed). The fixture and contact pointers are Box2D's: valid only while the event is delivered.
class CollisionEndedEvent : public Event
{
    ENGINE_TYPE(Engine::CollisionEndedEvent, Event)
  public:
    CollisionEndedEvent(b2Fixture* ownFixture, GameObject* otherObject, b2Fixture* otherFixture,
                        b2Contact* contact)
        : ownFixture(ownFixture), otherObject(otherObject), otherFixture(otherFixture), contact(contact)
    {
    }
    b2Fixture* ownFixture;
    GameObject* otherObject;
    b2Fixture* otherFixture;
    b2Contact* contact;
};

} // namespace Engine
