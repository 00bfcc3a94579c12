/*
 * Turns a list of world points into thin boxes, one body per usable segment, and pins each to the
 * one before it at the point they share. Build fills links and halfLengths side by side, and
 * IsUnder reads both by the same index. BodyGone and JointGone take dead pointers out of the
 * lists, which drawing and hit tests would otherwise follow. PostStep picks a colour from the
 * mouse position and hands it to DebugDraw.
 */
#include "game/sandbox/PhysicChainComp.h"

#include "engine/core/Console.h"
#include "engine/objects/CreatorTable.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchedBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PhysicChainComp, Engine::PhysicsManager);

using Engine::Console;
using Engine::Vec2;

PhysicChainComp::~PhysicChainComp()
{
    DestroyLinks();
}

void PhysicChainComp::DestroyLinks()
{
    for (b2Body*& link : links)
        SketchedBody::Destroy(link);
    links.clear();
    joints.clear();
    halfLengths.clear();
}

void PhysicChainComp::BodyGone(b2Body* gone)
{
    // The slot becomes null instead of being erased, so the later links still match their entries
    // in halfLengths. The size of links also stays steady if this is called while DestroyLinks
    // walks it.
    for (size_t i = 0; i < links.size(); ++i)
        if (links[i] == gone)
            links[i] = nullptr;
}

void PhysicChainComp::JointGone(b2Joint* gone)
{
    std::erase(joints, gone);
}

bool PhysicChainComp::Build(const std::vector<Vec2>& worldPoints)
{
    // The old chain goes before the new points are checked, so a refused list leaves no links. The
    // owner stays alive in that case.
    DestroyLinks();
    bool usable = worldPoints.size() >= 2;
    for (const Vec2& p : worldPoints)
        usable = usable && Engine::ShapeCheck::IsUsable(p);
    Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (!usable || !world)
    {
        Console::Out() << "PhysicChainComp: a chain needs two or more finite points: no chain\n";
        return false;
    }
    points = worldPoints;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const Vec2 a = points[i];
        const Vec2 d = points[i + 1] - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        b2PolygonShape shape;
        std::string problem;
        if (!(length > 0.0f) ||
            !Engine::ShapeCheck::MakeBox({0.0f, 0.0f}, {length, 2.0f * LinkHalfWidth}, 0.0f, shape, problem))
            continue;
        // The box is centred on its body, so the body sits at the segment's midpoint, turned along
        // it: (0, 0) to (2, 0) gives a body at (1, 0), angle 0 and half length 1.
        b2Body* link = SketchedBody::Create(*this, b2_dynamicBody, a + d * 0.5f, std::atan2(d.y, d.x));
        if (!link)
            continue;
        SketchedBody::AddPolygon(link, shape, LinkDensity);
        if (!links.empty() && links.back())
        {
            b2Body* previous = links.back();
            const b2Vec2 at(a.x, a.y);
            b2RevoluteJointDef def;
            def.bodyA = previous;
            def.bodyB = link;
            // Both anchors are the same world point seen from each body. In a straight chain of
            // links 2 long, that is (1, 0) on the previous link and (-1, 0) on the new one.
            def.localAnchorA = previous->GetLocalPoint(at);
            def.localAnchorB = link->GetLocalPoint(at);
            // The bend as drawn counts as angle zero. Neighbours overlap at the pin, so they must
            // not collide or contact would push them apart.
            def.referenceAngle = link->GetAngle() - previous->GetAngle();
            def.collideConnected = false;
            if (b2Joint* joint = world->CreateJoint(def, this))
                joints.push_back(joint);
        }
        links.push_back(link);
        halfLengths.push_back(length / 2.0f);
    }
    if (links.empty())
    {
        Console::Out() << "PhysicChainComp: no segment has a length: no chain\n";
        return false;
    }
    return true;
}

bool PhysicChainComp::IsUnder(Vec2 world) const
{
    for (size_t i = 0; i < links.size(); ++i)
    {
        if (!links[i])
            continue;
        const Vec2 q = SketchOutline::ToBodyFrame(links[i], world);
        if (std::fabs(q.x) <= halfLengths[i] && std::fabs(q.y) <= HoverHalfWidth)
            return true;
    }
    return false;
}

void PhysicChainComp::DebugDraw(const Engine::Color& color)
{
    for (const b2Body* link : links)
        SketchOutline::Body(link, color);
    for (const b2Joint* joint : joints)
    {
        // The two marks coincide while the joint holds and separate when it is stretched.
        const b2Vec2 a = joint->GetAnchorA();
        const b2Vec2 b = joint->GetAnchorB();
        SketchOutline::Square({a.x, a.y}, PinMarkSide, SketchOutline::Blue);
        SketchOutline::Square({b.x, b.y}, PinMarkSide, SketchOutline::Blue);
    }
}

void PhysicChainComp::PostStep()
{
    if (links.empty())
        return;
    DebugDraw(IsUnder(SketchedBody::Mouse()) ? SketchOutline::Red : SketchOutline::Green);
}

} // namespace Game
