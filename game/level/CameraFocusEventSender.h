#pragma once
#include "engine/objects/Component.h"

#include <string>

class b2Fixture;

namespace Engine
{
class CollisionEndedEvent;
class ObjectDeletedEvent;
class CollisionStartedEvent;
class TransformComp;
} // namespace Engine

namespace Game
{

/// A focus zone: when the trigger object's foot sensor enters the zone, every camera controller is
/// told to glide onto the "Target" object over "Lerp_time" seconds; leaving glides it back. The
/// target and trigger are found at Initialize by scene path and are not owned.
class CameraFocusEventSender : public Engine::Component
{
    ENGINE_TYPE(Game::CameraFocusEventSender, Engine::Component)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    CameraFocusEventSender();
    ~CameraFocusEventSender() override;

    void Initialize() override;
    void Shutdown() override {}

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnCollisionEnded(const Engine::CollisionEndedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    std::string targetPath;
    Engine::TransformComp* target = nullptr;
    float lerpTime = 1.0f;
    std::string triggerPath;
    Engine::GameObject* trigger = nullptr;

  private:
    void Send(int mode, const Engine::GameObject* other, const b2Fixture* otherFixture);
};

} // namespace Game
