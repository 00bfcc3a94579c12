#pragma once
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicComp.h"

class b2Body;
class b2Joint;

namespace Engine
{

class TransformComp;

/// Base of the joint components: a Box2D joint between bodyA and bodyB at `position` (world units).
/// When `ownsAnchor` is set, bodyB is a static anchor body this component created and destroys.
/// The bodies belong to others; the joint pointer is cleared whenever Box2D removes the joint.
class IJoint : public PhysicComp
{
    ENGINE_TYPE(Engine::IJoint, Engine::PhysicComp)
  public:
    virtual void CreateJoint() = 0;
    virtual void ReleaseJoint() = 0;

    TransformComp* transform = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    b2Joint* joint = nullptr;
    bool ownsAnchor = false;
    Vec2 position;
};

} // namespace Engine
