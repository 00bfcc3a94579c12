/*
 * Drives the physics frame: the world steps first, then each enabled component copies the
 * simulated result back, then the debug outlines are drawn. Components enter and leave plain
 * pointer lists that the manager does not own, and the point queries walk those lists rather than
 * the world itself. The world is made through the factory in Initialize and deleted with the
 * manager. Other code reaches it through WorldIfAny, so a null world is an ordinary state there.
 */
#include "engine/physics/PhysicsManager.h"

#include "engine/core/Console.h"
#include "engine/physics/IDebugDraw.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/physics/ChainComp.h"
#include "engine/physics/Collider.h"
#include "engine/physics/INoDrawZone.h"
#include "engine/physics/PhysicComp.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Fills the gap with the last element instead of shifting the rest, so the order changes: removing
// B from A, B, C, D leaves A, D, C. Only the first match goes, and a null or unlisted item changes
// nothing.
template <class T> void SwapRemove(std::vector<T*>& list, const T* item)
{
    if (!item)
        return;
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    *it = list.back();
    list.pop_back();
}

// Sensor and solid fixtures count alike here, unlike in RigidbodiesAtPoint.
bool AnyFixtureContains(const b2Body* body, const b2Vec2& p)
{
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->TestPoint(p))
            return true;
    return false;
}
} // namespace

PhysicsManager::~PhysicsManager()
{
    // The World goes with the manager: every component still holding a body hears of it first.
    World* gone = world;
    // The member is cleared before the delete, so a component that asks WorldIfAny during the
    // teardown gets null and makes no calls on a half-destroyed world.
    world = nullptr;
    delete gone;
}

World* PhysicsManager::WorldIfAny()
{
    return Instance()->world;
}

void PhysicsManager::ForgetWorld(const World* gone)
{
    // The comparison keeps the current world in place when some other World reports that it is
    // going.
    if (world == gone)
        world = nullptr;
}

void PhysicsManager::Initialize()
{
    // Registered even when the world already exists, because Shutdown takes the creators out
    // again.
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
    if (world)
        return;
    IBase* created = Factory::Instance()->Create(World::typeRecord.name, "");
    world = dynamic_cast<World*>(created);
    if (!world)
    {
        // The factory may have returned an object of another type, which would leak here; deleting
        // null does nothing.
        delete created;
        Console::Out() << "The physics world could not be created\n";
        return;
    }
    world->SetEnabled(true);
    world->SetContactListener(&contactListener);
}

void PhysicsManager::Shutdown()
{
    if (world)
        world->Shutdown();
    physicComponents.clear();
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
}

void PhysicsManager::Update()
{
    // Stepping comes first so that PostStep reads the new poses. Without a world the components
    // still get their PostStep.
    if (world)
        world->Step();
    // Index loop: a post-step may add components (they are stepped from the next frame on as well).
    for (size_t i = 0; i < physicComponents.size(); ++i)
    {
        PhysicComp* c = physicComponents[i];
        if (c->IsEnabled())
            c->PostStep();
    }
    if (IDebugDraw::Wanted())
        DrawDebugOutlines();
}

void PhysicsManager::KeepStepPoses()
{
    for (ChainComp* chain : chains)
        for (ChainComp::Link& link : chain->links)
        {
            // Tells the drawing whether the kept pose counts; a link without a body leaves its
            // older values in place with this flag off.
            link.kept = link.body != nullptr;
            if (!link.body)
                continue;
            link.keptPosition = {link.body->GetPosition().x, link.body->GetPosition().y};
            link.keptAngle = link.body->GetAngle();
        }
}

void PhysicsManager::DrawDebugOutlines()
{
    const Color bodyColor{1, 1, 1, 1};
    for (PhysicComp* c : physicComponents)
    {
        if (!c->IsEnabled())
            continue;
        c->DebugDraw(bodyColor);
        // The type check is what makes the static_cast below valid.
        if (c->GetType()->DerivesFrom(&Collider::typeRecord))
            static_cast<Collider*>(c)->DrawFixtures();
    }
}

void PhysicsManager::RemovePhysicComp(PhysicComp* component)
{
    // Erasing keeps the order of the others, and with it the order in which their PostStep runs.
    const auto it = std::find(physicComponents.begin(), physicComponents.end(), component);
    if (it != physicComponents.end())
        physicComponents.erase(it);
}

bool PhysicsManager::IsLive(const PhysicComp* component) const
{
    // The pointer is compared but not followed, so the question may be put about a component that
    // is already deleted.
    return component &&
           std::find(physicComponents.begin(), physicComponents.end(), component) != physicComponents.end();
}

void PhysicsManager::RemoveRigidbody(Rigidbody* rigidbody)
{
    SwapRemove(rigidbodies, rigidbody);
}

void PhysicsManager::RemoveChain(ChainComp* chain)
{
    SwapRemove(chains, chain);
}

void PhysicsManager::RemoveNoDrawZone(INoDrawZone* zone)
{
    SwapRemove(noDrawZones, zone);
}

std::vector<b2Body*> PhysicsManager::RigidbodiesAtPoint(Vec2 point, bool sensors) const
{
    const b2Vec2 p(point.x, point.y);
    std::vector<b2Body*> found;
    for (const Rigidbody* rigidbody : rigidbodies)
    {
        if (!rigidbody->body)
            continue;
        for (const b2Fixture* f = rigidbody->body->GetFixtureList(); f; f = f->GetNext())
        {
            if (f->IsSensor() == sensors && f->TestPoint(p))
            {
                found.push_back(rigidbody->body);
                // One entry per body, however many of its fixtures overlap the point:
                // RevoluteJoint::CreateJoint decides by the number of entries.
                break;
            }
        }
    }
    for (const ChainComp* chain : chains)
    {
        for (const ChainComp::Link& link : chain->links)
        {
            const b2Fixture* first = link.body ? link.body->GetFixtureList() : nullptr;
            if (first && first->TestPoint(p))
            {
                found.push_back(link.body);
                // Where two neighbouring links overlap, only the earlier one is reported, so a
                // chain counts once.
                break;
            }
        }
    }
    return found;
}

std::vector<b2Body*> PhysicsManager::BodiesAtPoint(Vec2 point) const
{
    return RigidbodiesAtPoint(point, false);
}

std::vector<b2Body*> PhysicsManager::SensorBodiesAtPoint(Vec2 point) const
{
    return RigidbodiesAtPoint(point, true);
}

std::vector<b2Body*> PhysicsManager::NoDrawZonesAtPoint(Vec2 point) const
{
    const b2Vec2 p(point.x, point.y);
    std::vector<b2Body*> found;
    for (const INoDrawZone* zone : noDrawZones)
    {
        const Rigidbody* rigidbody = zone->ZoneRigidbody();
        if (rigidbody && rigidbody->body && AnyFixtureContains(rigidbody->body, p))
            found.push_back(rigidbody->body);
    }
    return found;
}

b2Body* PhysicsManager::FindBodyAt(Vec2 point, const b2Body* excluded) const
{
    return world ? world->FindBodyAt(point, excluded) : nullptr;
}

} // namespace Engine
