#pragma once
#include "engine/events/Event.h"

namespace Engine
{

class Space;

/// Broadcast after a space has been read from a file (scene loading reads every space this way), so
/// that systems holding per-scene state can refresh it.
class SpaceLoadedEvent : public Event
{
    ENGINE_TYPE(Engine::SpaceLoadedEvent, Event)
  public:
    explicit SpaceLoadedEvent(Space* space) : space(space) {}
    Space* space;
};

} // namespace Engine
