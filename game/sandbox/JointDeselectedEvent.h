#pragma once
#include "engine/events/Event.h"

namespace Game
{

class PhysicJointComp;

/// Broadcast every physics step while the mouse is away from the marker of a joint that still waits
/// for its second body (and by the chain tool once it has joined a chain to it).
class JointDeselectedEvent : public Engine::Event
{
    ENGINE_TYPE(Game::JointDeselectedEvent, Engine::Event)
  public:
    explicit JointDeselectedEvent(PhysicJointComp* joint) : joint(joint) {}
    PhysicJointComp* joint;
};

} // namespace Game
