#pragma once
#include "engine/events/Event.h"

namespace Engine
{

/// Broadcast just before an object is deleted; the object is still intact during delivery.
class ObjectDeletedEvent : public Event
{
    ENGINE_TYPE(Engine::ObjectDeletedEvent, Event)
  public:
    explicit ObjectDeletedEvent(IBase* object) : object(object) {}
    IBase* object;
};

} // namespace Engine
