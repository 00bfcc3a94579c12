#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicComp.h"

namespace Engine
{
class BodyDestroyedEvent;
}

namespace Game
{

class DrawableObjectDestroyedEvent;

/// A pin placed with the joint tool: anchored on body A, it waits (selectable by the mouse over its
/// marker) until a tool gives it body B, then joins the two with a revolute joint, free or rigidly
/// pinned. Deleting body A deletes the joint's object; deleting body B lets it wait for a new one.
/// The bodies belong to other components; the joint is this component's.
class PhysicJointComp : public Engine::PhysicComp
{
    ENGINE_TYPE(Game::PhysicJointComp, Engine::PhysicComp)
  public:
    static constexpr float MarkerSide = 0.1f;

    PhysicJointComp();
    ~PhysicJointComp() override;
    void Initialize() override {}
    void Shutdown() override {}
    /// Nothing: the joint has no bodies of its own (its marker is drawn by PostStep in its own colours).
    void DebugDraw(const Engine::Color&) override {}
    void PostStep() override;
    void JointGone(b2Joint* gone) override;

    void OnDrawableDestroyed(const DrawableObjectDestroyedEvent& event);
    /// Any body leaving the world (a crate, a chain, the scene going): the pointers are let go at
    /// once; losing body A takes the joint's object away at its next step.
    void OnBodyDestroyed(const Engine::BodyDestroyedEvent& event);
    /// Gives the joint its second body and joins them at once; false (nothing changed) when body B is
    /// already set, the body is body A or either body is not in the world.
    bool AttachSecondBody(b2Body* body);
    /// The world anchor from body A's current pose.
    Engine::Vec2 ComputeWorldAnchor() const;
    bool IsUnder(Engine::Vec2 world) const;

    bool freeRotation = true;
    float referenceAngle = 0.0f;
    Engine::Vec2 localAnchor;
    Engine::Vec2 worldAnchor;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    b2Joint* joint = nullptr;

  private:
    bool CreateJoint();
    bool lostBodyA = false;
    /// Forgets bodies the world no longer holds (destroyed some other way than E); true when body A
    /// was among them.
    bool DropMissingBodies();
};

} // namespace Game
