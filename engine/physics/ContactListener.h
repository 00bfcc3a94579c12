#pragma once
#include <box2d/box2d.h>

#include <deque>
#include <vector>

namespace Engine
{

class Component;
class GameObject;

/// Turns Box2D's contact callbacks into CollisionStartedEvent and CollisionEndedEvent for every
/// component of both objects (the object of body B first), and gives contacts with a registered
/// bouncy body the bounce restitution of the program-wide bounce settings. Runs inside the world
/// step: handlers must not create or destroy bodies (the World defers or refuses such requests).
class ContactListener : public b2ContactListener
{
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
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
    template <class E> void Deliver(b2Contact* contact);
    void SendToComponents(const class Event& event, GameObject* object);

    std::vector<b2Body*> bouncyBodies;
    // Snapshots of receivers' component lists, one per nesting level: a handler may remove components,
    // and destroying a body from a handler (outside the step) delivers nested end events.
    std::deque<std::vector<Component*>> receivers;
    size_t depth = 0;
};

} // namespace Engine
