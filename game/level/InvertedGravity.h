#pragma once
#include "engine/logic/LogicComp.h"
#include "engine/physics/IAtContactUpdate.h"

#include <vector>

class b2Body;
class b2Contact;

namespace Engine
{
class BodyDestroyedEvent;
class CollisionEndedEvent;
class CollisionStartedEvent;
class ObjectDeletedEvent;
class Rigidbody;
} // namespace Engine

namespace Game
{

class PlayerController;

/// A sensor zone in which dynamic bodies fall upwards (gravity scale -1) while any of their fixtures
/// touches it. The player is also shown upside down and its collision shapes are flipped, and its
/// controller's `gravityInverted` follows. A record stays until the update after its last fixture
/// left. Bodies and the player are not owned; a body that leaves the world is forgotten. The player's
/// shapes are flipped where Box2D updates the contacts, right after the contact that crossed the zone's
/// edge, as the world asks of a handler that reshapes fixtures.
class InvertedGravity : public Engine::LogicComp, public Engine::IAtContactUpdate
{
    ENGINE_TYPE(Game::InvertedGravity, Engine::LogicComp)
  public:
    struct Inside
    {
        Engine::GameObject* object = nullptr;
        b2Body* body = nullptr; // null once the body left the world
        int fixtures = 0;
    };

    /// Mirrors the player's box polygons vertically about its transform (the vertical counterpart of the
    /// controller's horizontal mirroring). Polygons other than four-vertex boxes are left as they are.
    static void FlipShapes(b2Body* body, float transformX, float transformY);

    ~InvertedGravity() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;
    /// Flips the shapes of the oldest flip waiting for its place in the contact update.
    void AtContactUpdate() override;

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnCollisionEnded(const Engine::CollisionEndedEvent& event);
    void OnBodyDestroyed(const Engine::BodyDestroyedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    std::vector<Inside> inside;
    Engine::Rigidbody* playerBody = nullptr;

  private:
    struct Flip
    {
        b2Body* body;
        float transformX;
        float transformY;
    };
    PlayerController* Player() const;
    void SetPlayerUpright(bool upright, b2Contact* contact);
    void ForgetFlips();
    /// Flips asked for at a contact update and not yet made, oldest first.
    std::vector<Flip> flips;
};

} // namespace Game
