#pragma once
#include "engine/logic/LogicComp.h"

#include <string>

namespace Engine
{
class CollisionStartedEvent;
class ObjectDeletedEvent;
class RevoluteJoint;
} // namespace Engine

namespace Game
{

/// Releases a hanging load: when the object named "Target" touches its sensor (or, with no target,
/// any body faster than "Velocity", or a nameless object on the sensor), the RevoluteJoint of the
/// sibling named "FirstJoint" is let go, once and for the rest of the scene. The joint is not owned.
class FallingRocks : public Engine::LogicComp
{
    ENGINE_TYPE(Game::FallingRocks, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    ~FallingRocks() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    std::string targetName;
    std::string firstJoint;
    float velocity = 0.0f;
    Engine::RevoluteJoint* joint = nullptr;
    bool triggered = false;
};

} // namespace Game
