/*
 * Lays evenly spaced, overlapping dynamic boxes along a straight segment, pins neighbours through
 * separate joint objects, and can fasten the end links to bodies found at the end points. The end
 * pins come last because they need the first and last link. They are the only joints the chain
 * holds itself: JointGone clears their pointers when such a joint dies, and the destructor
 * destroys what remains.
 */
#include "engine/physics/Chain.h"

#include "engine/core/Console.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::Chain, Engine::PhysicsManager);

Chain::~Chain()
{
    if (World* world = PhysicsManager::WorldIfAny())
    {
        world->DestroyJoint(startPin);
        world->DestroyJoint(endPin);
    }
}

// The destructor hands both pins to the world, so the pointer to a joint that died earlier, for
// example along with its body, must be cleared here.
void Chain::JointGone(b2Joint* gone)
{
    if (gone == startPin)
        startPin = nullptr;
    if (gone == endPin)
        endPin = nullptr;
}

// Converts one world point into the local frames of both bodies, so the joint starts with no gap
// between its anchors, and takes their present relative rotation as joint angle zero.
b2Joint* Chain::Pin(b2Body* link, b2Body* found, Vec2 at)
{
    World* world = PhysicsManager::WorldIfAny();
    if (!world || !link || !found)
        return nullptr;
    const b2Vec2 p(at.x, at.y);
    b2RevoluteJointDef def;
    def.bodyA = link;
    def.bodyB = found;
    def.localAnchorA = link->GetLocalPoint(p);
    def.localAnchorB = found->GetLocalPoint(p);
    def.referenceAngle = found->GetAngle() - link->GetAngle();
    return world->CreateJoint(def, this);
}

bool Chain::Build(Vec2 start, Vec2 end, bool anchorStart, bool anchorEnd)
{
    World* world = PhysicsManager::WorldIfAny();
    const Vec2 d = end - start;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as !(length > ...) so that a NaN length is rejected too; the divisions by length
    // below depend on this test.
    if (!world || !ShapeCheck::IsUsable(start) || !ShapeCheck::IsUsable(end) || !(length > b2_linearSlop))
    {
        Console::Out() << "Chain: the segment has no length or is out of range: no chain\n";
        return false;
    }
    angle = std::atan2(d.y, d.x);
    // The count divides by the full link length, while centres advance by 7 - 0.5 = 6.5. A segment
    // of 20 gives floor(2.86) + 1 = 3 links centred 3.5, 10 and 16.5 from the start, the last one
    // ending at 20.
    linkCount = static_cast<int>(std::floor(length / LinkLength)) + 1;
    const Vec2 dir{d.x / length, d.y / length};
    const float spacing = LinkLength - LinkOverlap;
    b2PolygonShape box;
    box.SetAsBox(LinkLength / 2.0f, LinkWidth / 2.0f);

    Space* pinSpace = Scene::Instance()->FindSpace("Space_4");
    if (!pinSpace && !Scene::Instance()->spaces.empty())
        pinSpace = Scene::Instance()->spaces.front();
    for (int k = 0; k < linkCount; ++k)
    {
        const Vec2 centre = start + dir * (LinkLength / 2.0f + spacing * static_cast<float>(k));
        Transform2D pose;
        pose.translateX = centre.x;
        pose.translateY = centre.y;
        pose.scaleX = LinkLength;
        pose.scaleY = LinkWidth;
        pose.rotation = angle;
        b2BodyDef record;
        record.type = b2_dynamicBody;
        record.position.Set(centre.x, centre.y);
        record.angle = angle;
        GameObject* object = world->CreateBodyObject(pose, box, record);
        Rigidbody* rigidbody = object ? object->GetComponent<Rigidbody>() : nullptr;
        if (!rigidbody)
            break;
        links.push_back(rigidbody);
        // Link 0 has no predecessor. For k = 1 the pin lands at 6.5 + 0.25 = 6.75, between the
        // start of link 1 at 6.5 and the end of link 0 at 7.
        if (k == 0 || !pinSpace)
            continue;
        // The pin sits in the middle of the overlap of this link and the previous one.
        const Vec2 at = start + dir * (spacing * static_cast<float>(k) + LinkOverlap / 2.0f);
        GameObject* pin = Factory::Instance()->CreateGameObject("");
        auto* t = Factory::Instance()->AddComponent<TransformComp>(pin);
        auto* joint = Factory::Instance()->AddComponent<RevoluteJoint>(pin);
        if (t)
        {
            t->local.translateX = at.x;
            t->local.translateY = at.y;
        }
        pinSpace->AddChild(pin);
        pin->SetEnabled(true);
        pin->Initialize();
        if (joint)
            joints.push_back(joint);
    }
    if (links.empty())
        return false;
    if (anchorStart)
        if (b2Body* found = world->FindBodyAt(start, links.front()->body))
            startPin = Pin(links.front()->body, found, start);
    if (anchorEnd)
        if (b2Body* found = world->FindBodyAt(end, links.back()->body))
            endPin = Pin(links.back()->body, found, end);
    startAnchored = startPin != nullptr;
    endAnchored = endPin != nullptr;
    return true;
}

} // namespace Engine
