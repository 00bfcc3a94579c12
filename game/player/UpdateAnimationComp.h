#pragma once
#include "engine/logic/LogicComp.h"

namespace Engine
{
class SpriteAnimation;
class TransformComp;
} // namespace Engine

namespace Game
{

/// Drives its object's sprite animation straight from the keyboard, without physics: A and D run
/// (and face), K toggles the dance sheets, O plays the death sheet (O again on its frame 8 ends it).
/// The four mode flags are shared by every such component in the process.
class UpdateAnimationComp : public Engine::LogicComp
{
    ENGINE_TYPE(Game::UpdateAnimationComp, Engine::LogicComp)
  public:
    void Initialize() override;
    void Shutdown() override {}
    void Update() override;

    Engine::SpriteAnimation* sprite = nullptr;
    Engine::TransformComp* transform = nullptr;

    static inline bool dance = false;
    static inline bool dying = false;
    static inline bool running = false;
    static inline bool idle = false;
};

} // namespace Game
