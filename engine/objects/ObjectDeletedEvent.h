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
    /// Clears a pointer to a component when the object deleted is that component or the game object
    /// it is on.
    template <class T> void Forget(T*& component) const
    {
        if (component && (object == component || object == component->owner))
            component = nullptr;
    }
    IBase* object;
};

} // namespace Engine
