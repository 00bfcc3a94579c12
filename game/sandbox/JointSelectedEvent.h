#pragma once
#include "engine/events/Event.h"

namespace Game
{

class PhysicJointComp;

/// Broadcast every physics step while the mouse is over the marker of a joint that still waits for its
/// second body, so the line and chain tools can start or end there.
class JointSelectedEvent : public Engine::Event
{
    ENGINE_TYPE(Game::JointSelectedEvent, Engine::Event)
  public:
    explicit JointSelectedEvent(PhysicJointComp* joint) : joint(joint) {}
    PhysicJointComp* joint;
};

} // namespace Game
