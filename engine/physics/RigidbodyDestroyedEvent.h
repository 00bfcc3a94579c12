#pragma once
#include "engine/events/Event.h"

namespace Engine
{

class Rigidbody;

/// Broadcast by a Rigidbody as it is deleted, so that joints can let go of its body.
class RigidbodyDestroyedEvent : public Event
{
    ENGINE_TYPE(Engine::RigidbodyDestroyedEvent, Event)
  public:
    explicit RigidbodyDestroyedEvent(Rigidbody* rigidbody) : rigidbody(rigidbody) {}
    Rigidbody* rigidbody;
};

} // namespace Engine
