#pragma once
#include "engine/events/Event.h"

class b2Body;

namespace Engine
{

/// Broadcast by the World just before Box2D destroys one of its bodies, whoever asked for it (a
/// Rigidbody going away, an erased stroke, the world tearing down), so that anything holding the raw
/// body pointer lets go of it. The body is still valid while the event is delivered.
class BodyDestroyedEvent : public Event
{
    ENGINE_TYPE(Engine::BodyDestroyedEvent, Event)
  public:
    explicit BodyDestroyedEvent(b2Body* body) : body(body) {}
    b2Body* body;
};

} // namespace Engine
