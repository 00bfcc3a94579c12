#pragma once
#include "engine/core/Vec2.h"
#include "engine/objects/Space.h"
#include "engine/core/Transform2D.h"

#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine
{

class ContactListener;
class IAfterStep;
class IAtContactUpdate;
class PhysicComp;

/// The physical world: owns the Box2D world and is the only code that creates or destroys Box2D
/// bodies, fixtures and joints. Every body and joint is tracked with the component that created it,
/// so nothing is destroyed twice whatever goes first (a joint's body, a chain, the world, a scene).
/// While Box2D is stepping (the world is locked), while the contacts it saw are delivered, and while
/// the work left for after the step runs, destruction and teleports are deferred to the end of the
/// step and creation is refused, so a collision handler can never trip Box2D's lock.
/// Serialises like a Space; created once by the physics manager.
class World : public Space
{
    ENGINE_TYPE(Engine::World, Engine::Space)
  public:
    World();
    ~World() override;

    void Initialize() override {}
    void Shutdown() override { GameObject::Shutdown(); }
    /// Leaves the scene and the physics manager, destroys every body, then queues itself for deletion.
    void Destroy() override;

    /// One Box2D step of `timeStep` with the stored iteration counts, then the deferred changes.
    void Step();

    /// A body entered in the body list (counted); `owner` is told if the world goes first. Null while
    /// locked. Every body is listed, those of components read from files too, so that FindBodyAt
    /// sees the level's own bodies.
    b2Body* CreateBody(const b2BodyDef& def, PhysicComp* owner);
    /// Destroys a body this world holds (with its fixtures and joints); anything else is ignored.
    void DestroyBody(b2Body* body);
    b2Joint* CreateJoint(const b2JointDef& def, PhysicComp* owner);
    /// Destroys a joint that still exists; joints Box2D already removed are ignored.
    void DestroyJoint(b2Joint* joint);
    b2Fixture* CreateFixture(b2Body* body, const b2FixtureDef& def);
    void DestroyFixture(b2Fixture* fixture);
    /// Teleports a body (velocities kept); refused for non-finite or out-of-range values.
    bool SetBodyTransform(b2Body* body, Vec2 position, float angle);
    void SetBodyType(b2Body* body, b2BodyType type);

    bool HasBody(const b2Body* body) const { return owners.count(const_cast<b2Body*>(body)) != 0; }
    bool HasJoint(const b2Joint* joint) const { return liveJoints.count(const_cast<b2Joint*>(joint)) != 0; }
    /// Inside the Box2D step, delivering the contacts it saw, or running the work left for right after it.
    bool IsLocked() const { return Locked(); }
    /// Runs `work` now, or, inside the step, right after b2World::Step (once however often asked).
    void AfterStep(IAfterStep* work);
    void ForgetAfterStep(const IAfterStep* work);
    /// Runs `work` where Box2D brings the contacts up to date, just after `contact`: contacts updated
    /// before it keep what they found, those after it see the change. For a handler that reshapes
    /// fixtures when `contact` begins or ends in the step's first collision pass (delivered before the
    /// step solves): the shapes then change at the point of the contact update where that contact was
    /// seen, not before every contact is brought up to date again. Anywhere else (no step pending, no
    /// contact) the work runs now. Each call runs the work once.
    void AtContactUpdate(b2Contact* contact, IAtContactUpdate* work);
    void ForgetAtContactUpdate(const IAtContactUpdate* work);
    /// The first body of the body list, other than `excluded`, with a fixture containing the point.
    b2Body* FindBodyAt(Vec2 point, const b2Body* excluded) const;
    /// A new object in the scene's first space with a TransformComp and a Rigidbody whose body takes the
    /// record's type, position and angle and one fixture of `shape`; null when the shape is unusable.
    GameObject* CreateBodyObject(const Transform2D& transform, const b2Shape& shape, const b2BodyDef& record);

    b2World* GetB2World() const { return world.get(); }
    /// The listener is told of every contact; those of a step it delivers right after the step.
    void SetContactListener(ContactListener* listener);
    size_t LiveBodyCount() const { return owners.size(); }

    float timeStep = 1.0f / 60.0f;
    int velocityIterations = 16;
    int positionIterations = 4;
    float gravityY = -9.8f;
    int bodyCount = 0;
    int jointCount = 0;
    std::vector<b2Body*> bodies;
    std::vector<b2Joint*> joints;

  private:
    bool Locked() const { return delivering || runningAfterStep || (world && world->IsLocked()); }
    void RunAfterStepWork();
    /// Delivers what the contact listener queued, with the world's changes deferred meanwhile.
    void DeliverContacts();
    /// Runs whatever work at a contact update Box2D's step did not reach.
    void RunLeftAtContactUpdate();
    std::vector<IAfterStep*> afterStep;
    bool runningAfterStep = false;
    ContactListener* contacts = nullptr;
    bool delivering = false;
    /// Between the first collision pass's deliveries and b2World::Step: work at a contact update waits.
    bool beforeStep = false;
    /// Set by whatever makes Box2D look for new pairs at the start of the next step (a new fixture, a
    /// teleport), as b2World's own flag is: the step's collision pass then looks first.
    bool newContacts = false;
    /// Work waiting for the contact of this fixture pair to be filtered in the step's contact update
    /// (the contact that follows the one the work was asked at, flagged for filtering).
    struct AtUpdate
    {
        b2Fixture* fixtureA;
        b2Fixture* fixtureB;
        IAtContactUpdate* work;
    };
    std::vector<AtUpdate> atUpdate;
    /// The world's contact filter: Box2D's own rule, and the work waiting at the filtered contact.
    class Filter : public b2ContactFilter
    {
      public:
        explicit Filter(World& world) : world(world) {}
        bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

      private:
        World& world;
    };
    Filter filter{*this};
    class Goodbyes : public b2DestructionListener
    {
      public:
        explicit Goodbyes(World& world) : world(world) {}
        void SayGoodbye(b2Joint* joint) override;
        void SayGoodbye(b2Fixture* fixture) override;

      private:
        World& world;
    };
    struct PendingTransform
    {
        b2Body* body;
        b2Vec2 position;
        float angle;
    };
    struct PendingType
    {
        b2Body* body;
        b2BodyType type;
    };

    void ForgetJoint(b2Joint* joint);
    /// Broadcasts BodyDestroyedEvent for a body Box2D is about to destroy.
    static void AnnounceDestruction(b2Body* body);
    void ApplyPending();
    void TearDown();

    std::unique_ptr<b2World> world;
    Goodbyes goodbyes{*this};
    std::unordered_map<b2Body*, PhysicComp*> owners;
    std::unordered_set<b2Joint*> liveJoints;
    std::vector<PendingTransform> pendingTransforms;
    std::vector<PendingType> pendingTypes;
    std::vector<b2Fixture*> pendingFixtures;
    std::vector<b2Joint*> pendingJoints;
    std::vector<b2Body*> pendingBodies;
};

} // namespace Engine
