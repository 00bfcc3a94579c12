#pragma once
#include "engine/logic/LogicComp.h"

namespace Engine
{
class GameObject;
class SpriteAnimation;
class TransformComp;
} // namespace Engine

namespace Game
{

/// Placed on a line object that carries a MultiMeshSprite: when the line shuts down (it is erased), a
/// dissolve animation plays in its place, on a new unsaved object with its own ErasedLine in dissolve
/// mode that destroys its object once the animation reaches its last frame. Key "Is_Enabled" only.
class ErasedLine : public Engine::LogicComp
{
    ENGINE_TYPE(Game::ErasedLine, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    static constexpr const char* DissolveTexture = "./data/Textures/UI/FX_BouncyLineDissolve_12fps.png";
    static constexpr const char* DissolveProgram = "./data/Shaders/TextureAtlas.program";
    static constexpr int DissolveFrames = 6;
    static constexpr float DissolveFrameTime = 0.086f;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    Engine::TransformComp* transform = nullptr;
    Engine::SpriteAnimation* animatedSprite = nullptr;
    /// Skips the animation set-up of the dissolve object.
    bool suppress = false;
    bool dissolve = false;

    /// Plays the dissolve in the place of `line` (its world placement, its line sprite's colour and
    /// layer when it has one), on a new unsaved object under the line's root.
    static void SpawnDissolve(const Engine::GameObject& line, bool suppress = false);
};

} // namespace Game
