#pragma once
#include "engine/logic/LogicComp.h"

#include <string>
#include <vector>

namespace Engine
{
class CollisionStartedEvent;
class ObjectDeletedEvent;
class TransformComp;
} // namespace Engine

namespace Game
{

/// Moves what touches it (or only the object at "Single_target_path") to the object at
/// "Exit_path" on the next update, keeping angles and velocities, and resets its object's
/// ReloadSet: destroyed in that update, recreated from the level-start snapshot in the next. A
/// teleporter without an exit does nothing. Exit, target and passengers are not owned.
class Teleporter : public Engine::LogicComp
{
    ENGINE_TYPE(Game::Teleporter, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    Teleporter();
    ~Teleporter() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override {}

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    Engine::TransformComp* exit = nullptr;
    Engine::GameObject* singleTarget = nullptr;
    bool pending = false;
    bool justTeleported = false;
    /// In the order they touched, each once.
    std::vector<Engine::GameObject*> passengers;
    std::string exitPath;
    std::string singleTargetPath;

  private:
    /// The single target was deleted: nothing else may take its place.
    bool targetGone = false;
};

} // namespace Game
