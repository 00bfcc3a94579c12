#pragma once
#include "engine/physics/CollisionEvent.h"

namespace Engine
{

/// Sent to every component of each of two objects whose fixtures begin touching.
class CollisionStartedEvent : public CollisionEvent
{
    ENGINE_TYPE(Engine::CollisionStartedEvent, CollisionEvent)
  public:
    using CollisionEvent::CollisionEvent;
};

} // namespace Engine
