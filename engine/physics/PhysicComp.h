#pragma once
#include "engine/core/Color.h"
#include "engine/objects/Component.h"

class b2Body;
class b2Joint;

namespace Engine
{

/// Base of every physics component. It is in the physics manager's component list from
/// construction to deletion; the manager calls PostStep after each world step while it is enabled.
class PhysicComp : public Component
{
    ENGINE_TYPE(Engine::PhysicComp, Component)
  public:
    PhysicComp();
    ~PhysicComp() override;

    /// Appends outline segments of the component's bodies, in this colour, to the debug lines.
    virtual void DebugDraw(const Color& color) = 0;
    virtual void PostStep() = 0;

    /// The world is tearing down a body this component created; the pointer must be forgotten.
    virtual void BodyGone(b2Body*) {}
    /// Box2D destroyed a joint this component created, together with one of its bodies.
    virtual void JointGone(b2Joint*) {}
};

} // namespace Engine
