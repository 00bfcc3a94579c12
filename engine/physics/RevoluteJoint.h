#pragma once
#include "engine/physics/IJoint.h"

namespace Engine
{

class RigidbodyDestroyedEvent;

/// The level builder's pin. At its position it joins the two bodies found there, or pins a single
/// body to a fresh static anchor; with no body or more than two it joins nothing. Optional rotation
/// limit (degrees in the file) and motor (radians per second, torque in newton-metres). The object
/// follows the pin: after each step its local translation is the joint's anchor on body A.
class RevoluteJoint : public IJoint
{
    ENGINE_TYPE(Engine::RevoluteJoint, Engine::IJoint)
  public:
    RevoluteJoint();
    ~RevoluteJoint() override;

    void Initialize() override;
    void Shutdown() override { ReleaseJoint(); }
    void DebugDraw(const Color&) override {}
    void PostStep() override;
    void BodyGone(b2Body* gone) override;
    void JointGone(b2Joint* gone) override;
    void Describe(PropertyVisitor& visitor) override;
    /// Makes the joint from what was read.
    void Deserialize(ISerializer& serializer) override;

    void CreateJoint() override;
    void ReleaseJoint() override;
    void OnRigidbodyDestroyed(const RigidbodyDestroyedEvent& event);

    bool rotationLimit = false;
    float lowerAngle = 0.0f; // degrees
    float upperAngle = 0.0f; // degrees
    bool enableMotor = false;
    float maxMotorTorque = 0.0f;
    float motorSpeed = 0.0f; // radians per second
    float distanceA = 0.0f;
    float distanceB = 0.0f;

  private:
    void DropAnchor();
    void ReadPosition(ISerializer& serializer, const char* key);
    void WritePosition(ISerializer& serializer, const char* key);
    void CopyPosition(const RevoluteJoint& from);
};

} // namespace Engine
