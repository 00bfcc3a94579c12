/*
 * Turns a list of points into a row of thin box bodies, hinged to each other where they meet, and
 * lets the row tear when it is overstretched. Initialize builds the bodies and records each
 * joint's rest distance from the link centres; PostStep compares the present distances with those
 * records and calls Break. The records hold raw Box2D pointers, which BodyGone and JointGone set
 * to null when the object behind them goes, so code that walks the links tests the pointers first.
 */
#include "engine/physics/ChainComp.h"

#include "engine/core/Console.h"
#include "engine/physics/IDebugDraw.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"

#include <cmath>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::ChainComp, Engine::PhysicsManager);

ChainComp::ChainComp()
{
    PhysicsManager::Instance()->AddChain(this);
}

ChainComp::~ChainComp()
{
    PhysicsManager::Instance()->RemoveChain(this);
    DestroyLinks();
}

void ChainComp::DestroyLinks()
{
    World* world = PhysicsManager::WorldIfAny();
    // Each body takes its joints along; the goodbyes clear them in the records still being walked.
    for (Link& link : links)
    {
        b2Body* body = link.body;
        // Cleared before the body is destroyed, so the record no longer names it while the
        // destruction is under way. Without a world the records are simply dropped.
        link.body = nullptr;
        if (world && body)
            world->DestroyBody(body);
    }
    links.clear();
}

// Hinges two bodies at one world point, which is converted into each body's own frame. The present
// angle difference becomes the reference angle, so the joint starts at angle zero however the
// links are bent. The settings come from jointDef, but limit, motor and collision between the pair
// are forced off.
b2Joint* ChainComp::Join(b2Body* a, b2Body* b, Vec2 at)
{
    World* world = PhysicsManager::WorldIfAny();
    if (!world)
        return nullptr;
    const b2Vec2 p(at.x, at.y);
    b2RevoluteJointDef def = jointDef;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = a->GetLocalPoint(p);
    def.localAnchorB = b->GetLocalPoint(p);
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    def.enableLimit = false;
    def.enableMotor = false;
    def.collideConnected = false;
    return world->CreateJoint(def, this);
}

void ChainComp::Initialize()
{
    DestroyLinks();
    World* world = PhysicsManager::WorldIfAny();
    if (!world || points.size() < 2)
        return;
    // Points Box2D cannot take are dropped, and so are repeats: a link needs a length.
    std::vector<Vec2> path;
    for (const Vec2& p : points)
    {
        if (!ShapeCheck::IsUsable(p))
        {
            Console::Out() << "ChainComp: point (" << p.x << ", " << p.y
                           << ") is not finite or out of range: skipped\n";
            continue;
        }
        if (!path.empty())
        {
            // Measured from the last point kept, not the last one read, so a run of tiny moves is
            // dropped until one point lies at least MinBoxSide away.
            const Vec2 d = p - path.back();
            if (std::sqrt(d.x * d.x + d.y * d.y) < ShapeCheck::MinBoxSide)
                continue;
        }
        path.push_back(p);
    }
    if (path.size() < 2)
    {
        Console::Out() << "ChainComp: fewer than 2 distinct points: no chain\n";
        return;
    }
    // The end bodies belong to others and may have been destroyed since they were set, so the
    // world is asked before either is used.
    if (startBody && !world->HasBody(startBody))
        startBody = nullptr;
    if (endBody && !world->HasBody(endBody))
        endBody = nullptr;

    // Starting from startBody makes the first pass pin link 0 to it; when it is null the first
    // link hangs free.
    b2Body* previous = startBody;
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        const Vec2 from = path[i];
        const Vec2 to = path[i + 1];
        const Vec2 d = to - from;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        // The body sits at the segment's middle and is turned along it: from (0, 0) to (0, 0.2)
        // gives centre (0, 0.1), length 0.2 and an angle of a quarter turn.
        bodyDef.position.Set((from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f);
        bodyDef.angle = std::atan2(d.y, d.x);
        b2PolygonShape box;
        std::string problem;
        b2Body* body = ShapeCheck::MakeBox({0, 0}, {length, 2.0f * LinkHalfThickness}, 0.0f, box, problem)
                           ? world->CreateBody(bodyDef, this)
                           : nullptr;
        if (!body)
        {
            Console::Out() << "ChainComp: link " << i << " could not be created: chain ends there\n";
            break;
        }
        PhysicsLink::SetBodyObject(body, owner);
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &box;
        fixtureDef.density = linkDensity;
        fixtureDef.friction = 0.2f;
        fixtureDef.restitution = 0.0f;
        if (b2Fixture* fixture = world->CreateFixture(body, fixtureDef))
            PhysicsLink::SetFixtureComponent(fixture, owner);
        Link link;
        link.body = body;
        if (previous)
        {
            if (b2Joint* joint = Join(previous, body, from))
            {
                // One joint is entered in both neighbours' records, each with the distance to its
                // own centre. For the joint to startBody there is no earlier link, so only this
                // link's record gets it.
                const b2Vec2 anchor = joint->GetAnchorA();
                if (!links.empty())
                {
                    links.back().nextJoint = joint;
                    links.back().restToNext = b2Distance(anchor, links.back().body->GetPosition());
                }
                link.previousJoint = joint;
                link.restToPrevious = b2Distance(anchor, body->GetPosition());
            }
        }
        links.push_back(link);
        previous = body;
    }
    if (endBody && !links.empty() && endBody != links.back().body)
    {
        if (b2Joint* joint = Join(links.back().body, endBody, path.back()))
        {
            links.back().nextJoint = joint;
            links.back().restToNext = b2Distance(joint->GetAnchorA(), links.back().body->GetPosition());
        }
    }
}

// Both records drop the joint before it is destroyed, so neither is left pointing at it.
// PostStep's two calls mark the link it was testing: Break(i - 1, 0) marks `next`, which is link
// i, and Break(i, 1) marks `link`, again link i.
void ChainComp::Break(size_t i, int side)
{
    Link& link = links[i];
    Link& next = links[i + 1];
    b2Joint* joint = link.nextJoint;
    link.nextJoint = nullptr;
    next.previousJoint = nullptr;
    (side == 0 ? next : link).brokenSide = side;
    if (World* world = PhysicsManager::WorldIfAny())
        world->DestroyJoint(joint);
}

void ChainComp::PostStep()
{
    const size_t n = links.size();
    // Only inner links are tested, each on both sides. That covers the joints between links, while
    // those to the end bodies, held by the first and last link, are left alone. With two links or
    // fewer there is no inner link, so nothing breaks.
    if (n <= 2)
        return;
    for (size_t i = 1; i + 1 < n; ++i)
    {
        Link& link = links[i];
        if (!link.body)
            continue;
        // For a link 0.2 long the rest distance is about 0.1, so at the default tolerance of 0.05
        // a joint breaks once its anchor is more than about 0.15 from this centre.
        const b2Vec2 position = link.body->GetPosition();
        // Stretch of the previous joint, seen from its anchor on link i - 1.
        if (link.previousJoint &&
            b2Distance(link.previousJoint->GetAnchorA(), position) - link.restToPrevious > breakTolerance)
        {
            Break(i - 1, 0);
            return;
        }
        // Stretch of the next joint, seen from its anchor on link i + 1 (its anchor on link i never moves).
        if (link.nextJoint && links[i + 1].body &&
            b2Distance(link.nextJoint->GetAnchorB(), position) - link.restToNext > breakTolerance)
        {
            Break(i, 1);
            return;
        }
    }
}

void ChainComp::BodyGone(b2Body* gone)
{
    // The record stays in place with a null body, so the indices of the other links do not shift.
    for (Link& link : links)
        if (link.body == gone)
            link.body = nullptr;
}

void ChainComp::JointGone(b2Joint* gone)
{
    for (Link& link : links)
    {
        if (link.previousJoint == gone)
            link.previousJoint = nullptr;
        if (link.nextJoint == gone)
            link.nextJoint = nullptr;
    }
}

void ChainComp::DebugDraw(const Color& color)
{
    for (const Link& link : links)
    {
        if (!link.body)
            continue;
        const b2Transform& xf = link.body->GetTransform();
        for (const b2Fixture* f = link.body->GetFixtureList(); f; f = f->GetNext())
        {
            if (f->GetType() != b2Shape::e_polygon)
                continue;
            const auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
            for (int32 k = 0; k < polygon->m_count; ++k)
            {
                const b2Vec2 a = b2Mul(xf, polygon->m_vertices[k]);
                const b2Vec2 b = b2Mul(xf, polygon->m_vertices[(k + 1) % polygon->m_count]);
                IDebugDraw::Draw({a.x, a.y}, {b.x, b.y}, color);
            }
        }
    }
}

} // namespace Engine
