#pragma once
#include "engine/logic/LogicComp.h"

#include <vector>

namespace Engine
{
class CollisionStartedEvent;
class ObjectDeletedEvent;
}

namespace Game
{

class BrushManager;
class PlayerController;

/// Burns: the player touching it dies with the death animation on the next update, and every drawn
/// stroke touching it is destroyed then. Player, brush manager and queued strokes are not owned; a
/// queued stroke is only touched while the brush manager still lists it.
class Fire : public Engine::LogicComp
{
    ENGINE_TYPE(Game::Fire, Engine::LogicComp)
  public:
    ~Fire() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    std::vector<Engine::GameObject*> burning;
    BrushManager* brushManager = nullptr;
    PlayerController* player = nullptr;
    bool touched = false;
};

} // namespace Game
