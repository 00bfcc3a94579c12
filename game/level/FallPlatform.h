#pragma once
#include "engine/logic/LogicComp.h"

#include <string>

namespace Engine
{
class CollisionStartedEvent;
class ObjectDeletedEvent;
class Rigidbody;
} // namespace Engine

namespace Game
{

/// A platform that falls, together with its support object "Trap0", once the player touches it,
/// and that turns itself and the support into ghosts (every solid fixture a sensor) when something
/// falling strikes it. Without a support object it falls alone. Bodies are not owned.
class FallPlatform : public Engine::LogicComp
{
    ENGINE_TYPE(Game::FallPlatform, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    ~FallPlatform() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    Engine::Rigidbody* rigidbody = nullptr;
    std::string trapName = "Trap0";
    Engine::Rigidbody* trap = nullptr;
    bool struck = false;
    bool playerTouched = false;
};

} // namespace Game
