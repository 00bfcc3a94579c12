#pragma once
#include "engine/logic/LogicComp.h"

#include <string>
#include <vector>

namespace Engine
{
class CollisionStartedEvent;
class GameObject;
class ObjectDeletedEvent;
class Rigidbody;
} // namespace Engine

namespace Game
{

class BrushManager;

/// A trigger that removes the strokes touching it (at the next update) and, when its target (the
/// player, key "Target") reaches it, every stroke of the target's brush manager at once. The target's
/// rigidbody and manager are found by name below the root at Initialize and forgotten when deleted.
class DestroyLine : public Engine::LogicComp
{
    ENGINE_TYPE(Game::DestroyLine, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    DestroyLine();
    ~DestroyLine() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    std::string target;
    Engine::Rigidbody* targetRigidbody = nullptr;
    BrushManager* targetBrushManager = nullptr;
    std::vector<Engine::GameObject*> queued;
    bool targetTouched = false;

  private:
    Engine::GameObject* targetObject = nullptr;
    bool listening = false;
};

} // namespace Game
