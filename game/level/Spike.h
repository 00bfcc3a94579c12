#pragma once
#include "engine/logic/LogicComp.h"

#include <vector>

class b2Body;

namespace Engine
{
class BodyDestroyedEvent;
class CollisionStartedEvent;
class ObjectDeletedEvent;
class Rigidbody;
} // namespace Engine

namespace Game
{

class BrushManager;
class PlayerController;

/// Kills the player on contact and impales other dynamic bodies (and drawn strokes): each follows
/// the spike body's velocities at once and turns kinematic "DelayTime_InSeconds" after the touch.
/// Records of bodies that leave the world are dropped, never used again. Player, brush manager and
/// own body are not owned.
class Spike : public Engine::LogicComp
{
    ENGINE_TYPE(Game::Spike, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    struct Pinned
    {
        b2Body* body = nullptr; // null once the body left the world
        double touchTime = 0.0;
        double releaseTime = 0.0;
    };

    ~Spike() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnBodyDestroyed(const Engine::BodyDestroyedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    float delay = 0.0f;
    Engine::Rigidbody* rigidbody = nullptr;
    std::vector<Pinned> pinned;
    BrushManager* brushManager = nullptr;
    PlayerController* player = nullptr;
};

} // namespace Game
