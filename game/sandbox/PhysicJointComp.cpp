/*
 * Holds a pin on body A and, once AttachSecondBody supplies body B, a revolute joint between the
 * two. Two destruction events and a check of the world in DropMissingBodies clear the body
 * pointers, since the bodies can vanish at any time. PostStep then works from what is left: it
 * removes the owner when body A is lost, otherwise refreshes the anchor, recreates a missing joint
 * and offers an unjoined pin for selection.
 */
#include "game/sandbox/PhysicJointComp.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/CreatorTable.h"
#include "engine/physics/BodyDestroyedEvent.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "game/sandbox/DrawableObjectDestroyedEvent.h"
#include "game/sandbox/JointDeselectedEvent.h"
#include "game/sandbox/JointSelectedEvent.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchedBody.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PhysicJointComp, Engine::PhysicsManager);

using Engine::Console;
using Engine::EventHandler;
using Engine::Vec2;

PhysicJointComp::PhysicJointComp()
{
    EventHandler::Instance()->Register(this, &PhysicJointComp::OnDrawableDestroyed);
    EventHandler::Instance()->Register(this, &PhysicJointComp::OnBodyDestroyed);
}

void PhysicJointComp::OnBodyDestroyed(const Engine::BodyDestroyedEvent& event)
{
    if (!event.body)
        return;
    // The joint pointer is dropped without a DestroyJoint call: Box2D destroys the joints attached
    // to a body together with that body.
    if (event.body == bodyA)
    {
        bodyA = nullptr;
        joint = nullptr;
        // With bodyA already null, DropMissingBodies can no longer report the loss, so this flag
        // carries it to PostStep.
        lostBodyA = true;
    }
    else if (event.body == bodyB)
    {
        bodyB = nullptr;
        joint = nullptr;
    }
}

PhysicJointComp::~PhysicJointComp()
{
    EventHandler::Instance()->UnregisterAll(this);
    if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
        world->DestroyJoint(joint);
}

void PhysicJointComp::JointGone(b2Joint* gone)
{
    // The comparison keeps the current joint when the notice concerns a different one.
    if (gone == joint)
        joint = nullptr;
}

void PhysicJointComp::OnDrawableDestroyed(const DrawableObjectDestroyedEvent& event)
{
    if (!event.body)
        return;
    if (event.body == bodyA)
    {
        bodyA = nullptr;
        if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
            world->DestroyJoint(joint);
        joint = nullptr;
        SketchedBody::DestroyOwner(*this);
    }
    else if (event.body == bodyB)
    {
        // The joint goes with the body; the pin waits for a new second body.
        bodyB = nullptr;
        if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
            world->DestroyJoint(joint);
        joint = nullptr;
    }
}

bool PhysicJointComp::DropMissingBodies()
{
    const Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    // Without a world both bodies count as missing. Body B is checked first, so its pointer is
    // cleared too before the return for body A.
    if (bodyB && (!world || !world->HasBody(bodyB)))
    {
        bodyB = nullptr;
        joint = nullptr;
    }
    if (bodyA && (!world || !world->HasBody(bodyA)))
    {
        bodyA = nullptr;
        joint = nullptr;
        return true;
    }
    return false;
}

Vec2 PhysicJointComp::ComputeWorldAnchor() const
{
    if (!bodyA)
        return localAnchor;
    const b2Vec2 p = bodyA->GetPosition();
    // Only the turn since referenceAngle is applied, so localAnchor is an offset measured at that
    // angle. With body A at (2, 1), turned a quarter since then, the offset (1, 0) gives c = 0, s
    // = 1 and the anchor (2, 2).
    const float a = bodyA->GetAngle() - referenceAngle;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {p.x + c * localAnchor.x - s * localAnchor.y, p.y + s * localAnchor.x + c * localAnchor.y};
}

bool PhysicJointComp::IsUnder(Vec2 world) const
{
    return std::fabs(world.x - worldAnchor.x) <= MarkerSide / 2.0f &&
           std::fabs(world.y - worldAnchor.y) <= MarkerSide / 2.0f;
}

bool PhysicJointComp::CreateJoint()
{
    Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (!world || !bodyA || !bodyB || joint || !SketchOutline::IsFinite(worldAnchor))
        return false;
    const b2Vec2 at(worldAnchor.x, worldAnchor.y);
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint(at);
    def.localAnchorB = bodyB->GetLocalPoint(at);
    // Taking the present relative angle makes the joint angle start at zero. With A at 0.2 and B
    // at 0.5 this is 0.3, and the zero limits below then hold B at that same 0.3 from A.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    if (!freeRotation)
    {
        def.enableLimit = true;
        def.lowerAngle = 0.0f;
        def.upperAngle = 0.0f;
    }
    joint = world->CreateJoint(def, this);
    return joint != nullptr;
}

bool PhysicJointComp::AttachSecondBody(b2Body* body)
{
    // Stale pointers go first, so a body B that has left the world does not block a new one.
    DropMissingBodies();
    const Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (bodyB || !bodyA || !body || body == bodyA || !world || !world->HasBody(body))
    {
        Console::Out() << "PhysicJointComp: the joint cannot take that second body\n";
        return false;
    }
    bodyB = body;
    // CreateJoint pins both bodies at worldAnchor, which may date from the last step, so it is
    // brought up to body A's present pose.
    worldAnchor = ComputeWorldAnchor();
    if (!CreateJoint())
    {
        // Without this reset the next attempt would be turned down for already having a body B.
        bodyB = nullptr;
        return false;
    }
    return true;
}

void PhysicJointComp::PostStep()
{
    if (DropMissingBodies() || lostBodyA)
    {
        // Body A went some other way than E: the pin has nothing left to hold on to.
        SketchedBody::DestroyOwner(*this);
        return;
    }
    worldAnchor = ComputeWorldAnchor();
    // Covers a joint that went while both bodies stayed, as after JointGone.
    if (bodyA && bodyB && !joint)
        CreateJoint();
    Engine::Color color = SketchOutline::Blue;
    // Only an unjoined pin reports selection, and it broadcasts one of the two events on every
    // step, not just on a change.
    if (!joint)
    {
        if (IsUnder(SketchedBody::Mouse()))
        {
            color = SketchOutline::White;
            EventHandler::Instance()->Broadcast(JointSelectedEvent(this));
        }
        else
        {
            EventHandler::Instance()->Broadcast(JointDeselectedEvent(this));
        }
    }
    // A handler may have taken the joint's object away; it is not drawn then.
    if (IsEnabled())
        SketchOutline::Square(worldAnchor, MarkerSide, color);
}

} // namespace Game
