#include "engine/physics/World.h"
#include "engine/physics/IAfterStep.h"
#include "engine/physics/IAtContactUpdate.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/CreatorTable.h"
#include "engine/physics/BodyDestroyedEvent.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicComp.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCheck.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::World, Engine::PhysicsManager);

World::World() : world(std::make_unique<b2World>(b2Vec2(0.0f, -9.8f)))
{
    world->SetDestructionListener(&goodbyes);
    world->SetContactFilter(&filter);
}

World::~World()
{
    PhysicsManager::Instance()->ForgetWorld(this);
    TearDown();
}

void World::Destroy()
{
    Space::Destroy();
    PhysicsManager::Instance()->ForgetWorld(this);
    TearDown();
}

void World::TearDown()
{
    if (!world)
        return;
    // Owners hear first and forget their pointers; Box2D then removes fixtures and joints with
    // each body, telling their owners through the destruction listener.
    auto destroy = [this](b2Body* body)
    {
        const auto it = owners.find(body);
        if (it == owners.end())
            return;
        PhysicComp* owner = it->second;
        owners.erase(it);
        if (owner)
            owner->BodyGone(body);
        AnnounceDestruction(body);
        world->DestroyBody(body);
    };
    const std::vector<b2Body*> listed = bodies;
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        destroy(*it);
    std::vector<b2Body*> remaining;
    for (const auto& entry : owners)
        remaining.push_back(entry.first);
    for (b2Body* body : remaining)
        destroy(body);
    bodies.clear();
    joints.clear();
    liveJoints.clear();
    pendingTransforms.clear();
    pendingTypes.clear();
    pendingFixtures.clear();
    pendingJoints.clear();
    pendingBodies.clear();
    atUpdate.clear();
    world.reset();
}

void World::AnnounceDestruction(b2Body* body)
{
    const BodyDestroyedEvent event(body);
    EventHandler::Instance()->Broadcast(event);
}

void World::SetContactListener(ContactListener* listener)
{
    contacts = listener;
    if (world)
        world->SetContactListener(listener);
}

void World::Step()
{
    if (!world)
        return;
    // The step's collision pass runs first on its own, as b2World::Step would begin it (new pairs, then
    // every contact brought up to date): the contacts that begin or end there are delivered before the
    // solver runs, so what their handlers change of a body (its gravity, its velocity, waking it) acts
    // on this very step. b2World::Step then finds those contacts up to date (the same poses give the
    // same manifolds), solves, and queues what its continuous pass sees, delivered after it. A handler
    // that reshapes fixtures asks for its change at the contact update (AtContactUpdate), so that the
    // contacts Box2D updated before the one it heard of keep the manifolds they had.
    auto& pairs = const_cast<b2ContactManager&>(world->GetContactManager());
    if (contacts)
        contacts->Collect(true);
    if (newContacts)
        pairs.FindNewContacts();
    newContacts = false;
    pairs.Collide();
    beforeStep = true;
    DeliverContacts();
    beforeStep = false;
    world->Step(timeStep, velocityIterations, positionIterations);
    RunLeftAtContactUpdate();
    DeliverContacts();
    if (contacts)
        contacts->Collect(false);
    RunAfterStepWork();
    ApplyPending();
}

void World::DeliverContacts()
{
    if (!contacts || !contacts->HasQueued())
        return;
    // What the handlers ask of the world waits, as it would inside the step, for ApplyPending.
    delivering = true;
    contacts->DeliverQueued();
    delivering = false;
}

void World::AfterStep(IAfterStep* work)
{
    if (!work)
        return;
    if (!Locked())
    {
        work->AfterStep();
        return;
    }
    if (std::find(afterStep.begin(), afterStep.end(), work) == afterStep.end())
        afterStep.push_back(work);
}

void World::ForgetAfterStep(const IAfterStep* work)
{
    std::erase(afterStep, work);
}

void World::RunAfterStepWork()
{
    if (afterStep.empty())
        return;
    // What the work asks of the world waits for ApplyPending, as it would have inside the step; work
    // queued meanwhile joins this same pass.
    runningAfterStep = true;
    for (size_t i = 0; i < afterStep.size(); ++i)
        afterStep[i]->AfterStep();
    afterStep.clear();
    runningAfterStep = false;
}

namespace
{
/// Box2D keeps a contact's filtering flag to itself; its flag is set through this derived view only.
struct FilterFlag : b2Contact
{
    static void Set(b2Contact* contact) { (contact->*&FilterFlag::FlagForFiltering)(); }
};
} // namespace

void World::AtContactUpdate(b2Contact* contact, IAtContactUpdate* work)
{
    if (!work)
        return;
    if (!beforeStep || !contact)
    {
        work->AtContactUpdate();
        return;
    }
    // Box2D's contact update checks a contact flagged for filtering before it updates that contact:
    // the contact after this one is the point right after this one's update. The last contact of the
    // list has none: its own filtering, just before its update, is the nearest point.
    b2Contact* at = contact->GetNext() ? contact->GetNext() : contact;
    FilterFlag::Set(at);
    atUpdate.push_back({at->GetFixtureA(), at->GetFixtureB(), work});
}

void World::ForgetAtContactUpdate(const IAtContactUpdate* work)
{
    std::erase_if(atUpdate, [work](const AtUpdate& entry) { return entry.work == work; });
}

void World::RunLeftAtContactUpdate()
{
    // Normally none: every flagged contact is reached by the step's contact update.
    while (!atUpdate.empty())
    {
        IAtContactUpdate* work = atUpdate.front().work;
        atUpdate.erase(atUpdate.begin());
        work->AtContactUpdate();
    }
}

bool World::Filter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    std::vector<AtUpdate>& waiting = world.atUpdate;
    for (size_t i = 0; i < waiting.size();)
    {
        if (waiting[i].fixtureA == fixtureA && waiting[i].fixtureB == fixtureB)
        {
            IAtContactUpdate* work = waiting[i].work;
            waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
            work->AtContactUpdate();
        }
        else
            ++i;
    }
    return b2ContactFilter::ShouldCollide(fixtureA, fixtureB);
}

void World::ApplyPending()
{
    if (pendingTransforms.empty() && pendingTypes.empty() && pendingFixtures.empty() &&
        pendingJoints.empty() && pendingBodies.empty())
        return;
    // Taken out first: anything the goodbyes below ask for runs unlocked and needs no queue.
    const auto transforms = std::move(pendingTransforms);
    const auto types = std::move(pendingTypes);
    const auto fixtures = std::move(pendingFixtures);
    const auto jointsToGo = std::move(pendingJoints);
    const auto bodiesToGo = std::move(pendingBodies);
    pendingTransforms.clear();
    pendingTypes.clear();
    pendingFixtures.clear();
    pendingJoints.clear();
    pendingBodies.clear();
    for (const PendingTransform& t : transforms)
        if (HasBody(t.body))
        {
            t.body->SetTransform(t.position, t.angle);
            newContacts = true;
        }
    for (const PendingType& t : types)
        if (HasBody(t.body))
            t.body->SetType(t.type);
    // Fixtures and joints go before the bodies they may belong to, while those still exist.
    for (b2Fixture* fixture : fixtures)
        fixture->GetBody()->DestroyFixture(fixture);
    for (b2Joint* joint : jointsToGo)
        world->DestroyJoint(joint);
    for (b2Body* body : bodiesToGo)
    {
        AnnounceDestruction(body);
        world->DestroyBody(body);
    }
}

b2Body* World::CreateBody(const b2BodyDef& def, PhysicComp* owner)
{
    if (!world)
        return nullptr;
    if (Locked())
    {
        Console::Out() << "Physics world is stepping: body not created\n";
        return nullptr;
    }
    if (!ShapeCheck::IsUsable(Vec2{def.position.x, def.position.y}) || !std::isfinite(def.angle) ||
        !std::isfinite(def.linearVelocity.x) || !std::isfinite(def.linearVelocity.y) ||
        !std::isfinite(def.angularVelocity) || !std::isfinite(def.gravityScale))
    {
        Console::Out() << "Body with a non-finite or out-of-range pose: not created\n";
        return nullptr;
    }
    b2Body* body = world->CreateBody(&def);
    if (!body)
        return nullptr;
    owners[body] = owner;
    bodies.push_back(body);
    ++bodyCount;
    return body;
}

void World::DestroyBody(b2Body* body)
{
    if (!body || !world)
        return;
    const auto it = owners.find(body);
    if (it == owners.end())
        return;
    owners.erase(it);
    if (const auto at = std::find(bodies.begin(), bodies.end(), body); at != bodies.end())
        bodies.erase(at);
    if (Locked())
    {
        // The body lives to the end of the step; it must not name an object that may be gone by then.
        PhysicsLink::ClearBody(body);
        pendingBodies.push_back(body);
        return;
    }
    AnnounceDestruction(body);
    world->DestroyBody(body);
}

b2Joint* World::CreateJoint(const b2JointDef& def, PhysicComp* owner)
{
    if (!world)
        return nullptr;
    if (Locked())
    {
        Console::Out() << "Physics world is stepping: joint not created\n";
        return nullptr;
    }
    if (!HasBody(def.bodyA) || !HasBody(def.bodyB) || def.bodyA == def.bodyB)
    {
        Console::Out() << "Joint between missing or identical bodies: not created\n";
        return nullptr;
    }
    b2Joint* joint = world->CreateJoint(&def);
    if (!joint)
        return nullptr;
    PhysicsLink::SetJointOwner(joint, owner);
    liveJoints.insert(joint);
    joints.push_back(joint);
    ++jointCount;
    return joint;
}

void World::ForgetJoint(b2Joint* joint)
{
    liveJoints.erase(joint);
    if (const auto at = std::find(joints.begin(), joints.end(), joint); at != joints.end())
        joints.erase(at);
}

void World::DestroyJoint(b2Joint* joint)
{
    if (!joint || !world || !HasJoint(joint))
        return;
    ForgetJoint(joint);
    if (Locked())
    {
        PhysicsLink::SetJointOwner(joint, nullptr);
        pendingJoints.push_back(joint);
        return;
    }
    world->DestroyJoint(joint);
}

b2Fixture* World::CreateFixture(b2Body* body, const b2FixtureDef& def)
{
    if (!world || !body || !def.shape || !HasBody(body))
        return nullptr;
    if (Locked())
    {
        Console::Out() << "Physics world is stepping: fixture not created\n";
        return nullptr;
    }
    std::string problem;
    if (!ShapeCheck::IsShapeUsable(*def.shape, problem))
    {
        Console::Out() << "Fixture not created: " << problem << '\n';
        return nullptr;
    }
    b2FixtureDef checked = def;
    if (!ShapeCheck::SanitizeMaterial(checked, problem))
        Console::Out() << "Fixture material corrected: " << problem << '\n';
    newContacts = true;
    return body->CreateFixture(&checked);
}

void World::DestroyFixture(b2Fixture* fixture)
{
    if (!fixture || !world || !HasBody(fixture->GetBody()))
        return;
    if (Locked())
    {
        PhysicsLink::ClearFixture(fixture);
        pendingFixtures.push_back(fixture);
        return;
    }
    fixture->GetBody()->DestroyFixture(fixture);
}

bool World::SetBodyTransform(b2Body* body, Vec2 position, float angle)
{
    if (!world || !HasBody(body))
        return false;
    if (!ShapeCheck::IsUsable(position) || !std::isfinite(angle))
    {
        Console::Out() << "Body pose (" << position.x << ", " << position.y << ", " << angle
                       << ") is not finite or out of range: ignored\n";
        return false;
    }
    if (Locked())
    {
        pendingTransforms.push_back({body, b2Vec2(position.x, position.y), angle});
        return true;
    }
    body->SetTransform(b2Vec2(position.x, position.y), angle);
    newContacts = true;
    return true;
}

void World::SetBodyType(b2Body* body, b2BodyType type)
{
    if (!world || !HasBody(body))
        return;
    if (Locked())
        pendingTypes.push_back({body, type});
    else
        body->SetType(type);
}

// Tests the actual shapes, sensors included; where bodies overlap, the one earlier in the list
// wins.
b2Body* World::FindBodyAt(Vec2 point, const b2Body* excluded) const
{
    const b2Vec2 p(point.x, point.y);
    for (b2Body* body : bodies)
    {
        if (body == excluded)
            continue;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (f->TestPoint(p))
                return body;
    }
    return nullptr;
}

GameObject* World::CreateBodyObject(const Transform2D& transform, const b2Shape& shape,
                                    const b2BodyDef& record)
{
    std::string problem;
    if (!ShapeCheck::IsShapeUsable(shape, problem))
    {
        Console::Out() << "Body object not created: " << problem << '\n';
        return nullptr;
    }
    // These checks come before the object is made, so a refusal leaves no half-built object in the
    // scene.
    if (IsLocked())
    {
        Console::Out() << "Physics world is stepping: body object not created\n";
        return nullptr;
    }
    Scene* scene = Scene::Instance();
    if (scene->spaces.empty())
    {
        Console::Out() << "Body object not created: the scene has no space\n";
        return nullptr;
    }
    Factory* factory = Factory::Instance();
    GameObject* object = factory->CreateGameObject("");
    if (!object)
        return nullptr;
    auto* t = factory->AddComponent<TransformComp>(object);
    auto* rigidbody = factory->AddComponent<Rigidbody>(object);
    if (t)
        t->local = transform;
    scene->spaces.front()->AddChild(object);
    object->SetEnabled(true);
    object->Initialize();
    // The body is looked for only after Initialize. Without one the object is still returned, but
    // with no fixture and without the record's pose and type.
    if (rigidbody && rigidbody->body)
    {
        SetBodyTransform(rigidbody->body, {record.position.x, record.position.y}, record.angle);
        SetBodyType(rigidbody->body, record.type);
        b2FixtureDef fixture;
        // Box2D clones the shape when the fixture is made, so the caller's shape need not outlive
        // this call.
        fixture.shape = &shape;
        fixture.friction = 0.2f;
        fixture.density = 0.5f;
        CreateFixture(rigidbody->body, fixture);
    }
    return object;
}

void World::Goodbyes::SayGoodbye(b2Joint* joint)
{
    // A joint queued by DestroyJoint has already left liveJoints and lost its owner link, so it is
    // passed over.
    if (!world.HasJoint(joint))
        return;
    world.ForgetJoint(joint);
    if (PhysicComp* owner = PhysicsLink::JointOwner(joint))
        owner->JointGone(joint);
}

// Called for fixtures that go with their body; destroying a single fixture does not come through
// here.
void World::Goodbyes::SayGoodbye(b2Fixture* fixture)
{
    if (Collider* collider = PhysicsLink::FixtureCollider(fixture))
        collider->ForgetFixture(fixture);
    PhysicsLink::ClearFixture(fixture);
}

} // namespace Engine
