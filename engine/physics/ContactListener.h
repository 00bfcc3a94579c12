#pragma once
#include "engine/core/Vec2.h"

#include <box2d/box2d.h>

#include <deque>
#include <vector>

namespace Engine
{

class Component;
class GameObject;

/// Turns Box2D's contact callbacks into CollisionStartedEvent and CollisionEndedEvent for every
/// component of both objects (the object of body B first), and gives contacts with a registered
/// bouncy body the bounce restitution of the program-wide bounce settings. Inside the world step the
/// begin and end callbacks only queue what they saw (the two fixtures, the bodies' velocities and the
/// manifold at that moment, the contact unless Box2D is destroying it); the World has the queue
/// delivered, in order, after the step's first collision pass and after b2World::Step, so no handler
/// runs inside Box2D. Outside a step (a body destroyed while touching) the end contact is delivered at
/// once.
class ContactListener : public b2ContactListener
{
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    /// Delivers the contacts queued during the step, first seen first; contacts that a handler's change
    /// (a body unlinked from its object) has made moot deliver nothing.
    void DeliverQueued();
    bool HasQueued() const { return queued != 0; }
    /// While on (the World's step), the begin and end callbacks queue what they saw.
    void Collect(bool on) { collecting = on; }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    void AddBouncyBody(b2Body* body);
    /// Swaps the last entry into the removed one's place; absent bodies are ignored.
    void RemoveBouncyBody(b2Body* body);
    const std::vector<b2Body*>& BouncyBodies() const { return bouncyBodies; }

    /// Bounciness * (e / max up speed)^2 with e = max up speed + the lower vertical speed of the two
    /// bodies, limited to [0.2 -> 0.5, max up speed].
    static float BounceRestitution(const b2Fixture* bouncy, const b2Fixture* other);

  private:
    /// What a callback inside the step saw; the contact itself may be gone by the time it is delivered.
    struct Queued
    {
        bool began = false;
        b2Fixture* fixtureA = nullptr;
        b2Fixture* fixtureB = nullptr;
        b2Contact* contact = nullptr;
        Vec2 velocityA;
        Vec2 velocityB;
        b2Manifold manifold{};
    };
    void Seen(b2Contact* contact, bool began);
    template <class E>
    void Deliver(b2Fixture* fixtureA, b2Fixture* fixtureB, b2Contact* contact, const b2Manifold& manifold,
                 Vec2 velocityA, Vec2 velocityB);
    void SendToComponents(const class Event& event, GameObject* object);

    /// Kept between steps so that a step's contacts need no allocation once the queue has grown.
    std::vector<Queued> queue;
    size_t queued = 0;
    bool collecting = false;

    std::vector<b2Body*> bouncyBodies;
    // Snapshots of receivers' component lists, one per nesting level: a handler may remove components,
    // and destroying a body from a handler (outside the step) delivers nested end events.
    std::deque<std::vector<Component*>> receivers;
    size_t depth = 0;
};

} // namespace Engine
