#pragma once
#include "engine/events/Event.h"
#include "engine/core/Transform2D.h"

namespace Engine
{

/// Asks the receiving object's components to adopt a world placement (sent to one object only).
class SetTransformEvent : public Event
{
    ENGINE_TYPE(Engine::SetTransformEvent, Event)
  public:
    explicit SetTransformEvent(const Transform2D& transform) : transform(transform) {}
    Transform2D transform;
};

} // namespace Engine
