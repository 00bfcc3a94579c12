#pragma once
#include "engine/events/Event.h"

class b2Contact;
class b2Fixture;

namespace Engine
{

class GameObject;

/// Sent to every component of each of two objects whose fixtures begin touching.
/// The fixture and contact pointers are Box2D's: valid only while the event is delivered.
class CollisionStartedEvent : public Event
{
    ENGINE_TYPE(Engine::CollisionStartedEvent, Event)
  public:
    CollisionStartedEvent(b2Fixture* ownFixture, GameObject* otherObject, b2Fixture* otherFixture,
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
