#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <vector>

class b2Body;

namespace Engine
{
class CollisionEndedEvent;
class CollisionStartedEvent;
class ObjectDeletedEvent;
class Rigidbody;
} // namespace Engine

namespace Game
{

/// Carries the bodies touching its object along with every change of its speed: each update adds the
/// change of the platform's x velocity since the last update to every rider that is not static, and
/// the change of its y velocity to the riders standing on it (a lift that stops at the top of its way
/// keeps them on board instead of throwing them up). Riders and the own body are not owned; a deleted
/// rider leaves the set at once.
class MovingPlatform : public Engine::LogicComp
{
    ENGINE_TYPE(Game::MovingPlatform, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    MovingPlatform();
    ~MovingPlatform() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override {}

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnCollisionEnded(const Engine::CollisionEndedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    /// Whether the body rests on the platform: a touching contact whose normal points from the
    /// platform against the body's gravity (within 45 degrees).
    bool StandsOn(const b2Body& rider) const;

    /// In the order they first touched, each once.
    std::vector<Engine::Rigidbody*> riders;
    Engine::Vec2 lastVelocity;
    Engine::Rigidbody* rigidbody = nullptr;
};

} // namespace Game
