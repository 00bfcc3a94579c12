#pragma once
#include "engine/logic/AnimationState.h"

#include <string>

namespace Engine
{
class ObjectDeletedEvent;
class TransformComp;
} // namespace Engine

namespace Game
{

/// An unlit torch: its sheet stands still until the object at "Target" comes strictly closer than
/// "Detect_range", then the machine goes to TorchIgnite. The target is not owned.
/// A torch saved while igniting or lit (a checkpoint) is written with "Lit" true and starts lit when
/// it is read back, wherever the target is.
class TorchOff : public Engine::AnimationState
{
    ENGINE_TYPE(Game::TorchOff, Engine::AnimationState)
  public:
    ~TorchOff() override;
    void Initialize() override;
    void Shutdown() override;
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);
    void Enter() override;
    void Update() override;
    void Describe(Engine::PropertyVisitor& visitor) override;

    std::string targetPath;
    float detectRange = 0.0f;
    bool lit = false;
    Engine::TransformComp* target = nullptr;

  private:
    void ReadLit(Engine::ISerializer& serializer, const char* key);
    void WriteLit(Engine::ISerializer& serializer, const char* key);
    void CopyLit(const TorchOff& from);
};

} // namespace Game
