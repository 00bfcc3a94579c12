#pragma once
#include "engine/physics/CollisionEvent.h"

namespace Engine
{

/// Sent to every component of each of two objects whose fixtures stop touching (also when one of them
/// is destroyed).
class CollisionEndedEvent : public CollisionEvent
{
    ENGINE_TYPE(Engine::CollisionEndedEvent, CollisionEvent)
  public:
    using CollisionEvent::CollisionEvent;
};

} // namespace Engine
