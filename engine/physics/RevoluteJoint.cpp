/*
 * Builds a Box2D revolute joint from whatever bodies lie under a point, and takes it down again
 * when a body, the joint or the component goes. Both Deserialize and Initialize end in
 * CreateJoint, which releases the earlier joint first, so it can be repeated. The component owns
 * at most a static anchor body, tracked by ownsAnchor; other bodies are only referred to. The
 * notifications clear those pointers so that nothing is destroyed twice.
 */
#include "engine/physics/RevoluteJoint.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyDestroyedEvent.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"
#include "engine/serialization/ISerializer.h"

#include <box2d/box2d.h>

#include <cmath>
#include <utility>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::RevoluteJoint, Engine::PhysicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::RevoluteJoint, Engine::TransformComp);

namespace
{
constexpr float DegreesToRadians = 3.1415927f / 180.0f;
}

RevoluteJoint::RevoluteJoint()
{
    EventHandler::Instance()->Register(this, &RevoluteJoint::OnRigidbodyDestroyed);
}

RevoluteJoint::~RevoluteJoint()
{
    EventHandler::Instance()->Unregister(this, &RevoluteJoint::OnRigidbodyDestroyed);
    ReleaseJoint();
}

void RevoluteJoint::Initialize()
{
    // The transform must be looked up first, because CreateJoint takes the pin's position from it.
    transform = owner ? owner->GetComponent<TransformComp>() : nullptr;
    CreateJoint();
}

void RevoluteJoint::PostStep()
{
    if (!joint || !transform)
        return;
    const b2Vec2 anchor = joint->GetAnchorA();
    transform->local.translateX = anchor.x;
    transform->local.translateY = anchor.y;
}

void RevoluteJoint::DropAnchor()
{
    if (!ownsAnchor)
        return;
    // The members are cleared before the world is called, so a BodyGone arriving during
    // DestroyBody finds no owned anchor.
    b2Body* anchor = bodyB;
    ownsAnchor = false;
    bodyB = nullptr;
    if (World* world = PhysicsManager::WorldIfAny())
        world->DestroyBody(anchor);
}

void RevoluteJoint::ReleaseJoint()
{
    // An owned anchor goes even when its joint already went with body A: it must not be left behind.
    if (ownsAnchor)
        DropAnchor();
    else if (joint)
        if (World* world = PhysicsManager::WorldIfAny())
            world->DestroyJoint(joint);
    // Box2D destroys a body's joints along with the body, so dropping the anchor has ended the
    // joint too and the pointer is cleared on either path.
    joint = nullptr;
}

void RevoluteJoint::BodyGone(b2Body* gone)
{
    // Only the owned anchor matters here. Giving up ownership keeps DropAnchor from destroying the
    // same body a second time.
    if (ownsAnchor && gone == bodyB)
    {
        ownsAnchor = false;
        bodyB = nullptr;
    }
}

void RevoluteJoint::JointGone(b2Joint* gone)
{
    if (gone == joint)
        joint = nullptr;
}

void RevoluteJoint::OnRigidbodyDestroyed(const RigidbodyDestroyedEvent& event)
{
    // Rigidbody's destructor broadcasts before it destroys its body, so the body pointer can still
    // be compared here.
    const b2Body* gone = event.rigidbody ? event.rigidbody->body : nullptr;
    if (!gone)
        return;
    if (gone == bodyA)
        bodyA = nullptr;
    else if (gone == bodyB)
        bodyB = nullptr;
    else
        return;
    // The joint goes with the body, so only the pointer is dropped. An owned anchor stays until
    // ReleaseJoint.
    joint = nullptr;
}

void RevoluteJoint::CreateJoint()
{
    // Without this a second call would leave the earlier joint and anchor in the world.
    ReleaseJoint();
    bodyA = nullptr;
    // With a transform at hand its world position replaces the one that was read; otherwise the
    // read position stands.
    if (transform)
    {
        const Transform2D world = transform->GetWorldTransform();
        position = {world.translateX, world.translateY};
    }
    World* world = PhysicsManager::WorldIfAny();
    if (!world)
        return;
    if (!ShapeCheck::IsUsable(position))
    {
        Console::Out() << "RevoluteJoint position is not finite or out of range: no joint\n";
        bodyB = nullptr;
        return;
    }
    const std::vector<b2Body*> found = PhysicsManager::Instance()->BodiesAtPoint(position);
    if (found.size() == 1)
    {
        bodyA = found[0];
        DropAnchor();
        b2BodyDef def;
        // The anchor gets no fixture here, so it collides with nothing and point queries do not
        // find it.
        def.type = b2_staticBody;
        def.position.Set(position.x, position.y);
        bodyB = world->CreateBody(def, this);
        ownsAnchor = bodyB != nullptr;
    }
    else if (found.size() == 2)
    {
        DropAnchor();
        bodyA = found[0];
        bodyB = found[1];
    }
    else
    {
        DropAnchor();
        bodyA = nullptr;
        bodyB = nullptr;
    }
    // A joint needs two different bodies, and creating an anchor may have failed.
    if (!bodyA || !bodyB || bodyA == bodyB)
        return;
    const b2Vec2 p(position.x, position.y);
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    // Both anchors come from the same world point, so the joint starts without a pull. With the
    // pin at (3, 2), an unrotated body at (1, 2) gets the local anchor (2, 0).
    def.localAnchorA = bodyA->GetLocalPoint(p);
    def.localAnchorB = bodyB->GetLocalPoint(p);
    // Makes the present pose the zero angle, and the limits are measured from it: with A at 0.2
    // and B at 0.5 radians the reference is 0.3 and the joint starts at 0.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.enableLimit = rotationLimit;
    def.lowerAngle = lowerAngle * DegreesToRadians;
    def.upperAngle = upperAngle * DegreesToRadians;
    def.enableMotor = enableMotor;
    def.motorSpeed = motorSpeed;
    def.maxMotorTorque = maxMotorTorque;
    joint = world->CreateJoint(def, this);
    distanceA = b2Distance(p, bodyA->GetPosition());
    distanceB = b2Distance(p, bodyB->GetPosition());
}

void RevoluteJoint::Describe(PropertyVisitor& visitor)
{
    static const MemberProperty<RevoluteJoint> anchor(
        &RevoluteJoint::ReadPosition, &RevoluteJoint::WritePosition, &RevoluteJoint::CopyPosition);
    visitor.Custom("JointPosition", *this, anchor);
    visitor.Value("RotationLimit", rotationLimit);
    // The flag is visited first because it decides whether a file holds the limits at all. A copy
    // takes them regardless, so values behind a switched-off flag survive cloning; the motor works
    // the same way.
    if (rotationLimit || visitor.IsCopying())
    {
        visitor.Value("LowerAngle", lowerAngle);
        visitor.Value("UpperAngle", upperAngle);
    }
    visitor.Value("EnableMotor", enableMotor);
    if (enableMotor || visitor.IsCopying())
    {
        visitor.Value("MaxMotorTorque", maxMotorTorque);
        visitor.Value("MotorSpeed", motorSpeed);
    }
}

void RevoluteJoint::ReadPosition(ISerializer& serializer, const char* key)
{
    // Only XML carries the position. Other formats must not read a value here, since WritePosition
    // writes none for them, so the object's own transform supplies it.
    if (serializer.IsXML())
        serializer.ReadVec2(key, &position);
    else if (const TransformComp* t = owner ? owner->GetComponent<TransformComp>() : nullptr)
        position = {t->local.translateX, t->local.translateY};
}

void RevoluteJoint::WritePosition(ISerializer& serializer, const char* key)
{
    if (serializer.IsXML())
        serializer.WriteVec2(key, &position);
}

void RevoluteJoint::CopyPosition(const RevoluteJoint& from)
{
    position = from.position;
}

void RevoluteJoint::Deserialize(ISerializer& serializer)
{
    Component::Deserialize(serializer);
    // Box2D expects the lower limit not to exceed the upper, so 30 and -30 become -30 and 30
    // before CreateJoint uses them.
    if (rotationLimit && lowerAngle > upperAngle)
    {
        Console::Out() << "RevoluteJoint LowerAngle " << lowerAngle << " is above UpperAngle " << upperAngle
                       << ": swapped\n";
        std::swap(lowerAngle, upperAngle);
    }
    if (enableMotor && maxMotorTorque < 0.0f)
    {
        Console::Out() << "RevoluteJoint MaxMotorTorque " << maxMotorTorque << " is negative: 0 used\n";
        maxMotorTorque = 0.0f;
    }
    CreateJoint();
}

} // namespace Engine
