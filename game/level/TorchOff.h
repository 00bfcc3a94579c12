#pragma once
#include "game/player/AnimationState.h"

#include <string>

namespace Engine
{
class ObjectDeletedEvent;
class TransformComp;
}

namespace Game
{

/// An unlit torch: its sheet stands still until the object at "Target" comes strictly closer than
/// "Detect_range", then the machine goes to TorchIgnite. The target is not owned.
class TorchOff : public AnimationState
{
    ENGINE_TYPE(Game::TorchOff, Game::AnimationState)
  public:
    ~TorchOff() override;
    void Initialize() override;
    void Shutdown() override;
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);
    void Enter() override;
    void Update() override;
    Engine::IState* Clone() const override;
    void Deserialize(Engine::ISerializer& serializer) override;
    void Serialize(Engine::ISerializer& serializer) override;

    std::string targetPath;
    float detectRange = 0.0f;
    Engine::TransformComp* target = nullptr;
};

} // namespace Game
