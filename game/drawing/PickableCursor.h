#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

namespace Engine
{
class CollisionStartedEvent;
class GameObject;
class ObjectDeletedEvent;
class Rigidbody;
class Sprite;
} // namespace Engine

namespace Game
{

/// A brush lying in the level. It follows its body while that moves and bobs gently where it comes to
/// rest; when the player ("Player", found below the root) touches it, the player's brush manager gets its
/// brush, and it flies to the player in 0.15 s, stays above the player for 1 s, then rises and fades out
/// over 1 s and destroys its object. Keys "Rigid", "Bouncy", "Chain" (bools) choose the brush.
class PickableCursor : public Engine::LogicComp
{
    ENGINE_TYPE(Game::PickableCursor, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    PickableCursor();
    ~PickableCursor() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override {}

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    /// The cursor picture of a brush kind.
    static const char* TextureOf(int kind);

    int kind = 0;
    Engine::Rigidbody* rigidbody = nullptr;
    Engine::Sprite* sprite = nullptr;
    Engine::GameObject* player = nullptr;
    bool floating = true;
    bool flying = false;
    bool holding = false;
    float timer = 0.0f;
    float amplitude = 0.125f;
    float flyTime = 0.15f;
    float phaseTime = 1.0f;
    Engine::Vec2 basePosition;

  private:
    void ReadKind(Engine::ISerializer& serializer, const char* key);
    void WriteKind(Engine::ISerializer& serializer, const char* key);
    void CopyKind(const PickableCursor& from);
    void Float();
    void Collect();
    void MoveTo(Engine::Vec2 position);
};

} // namespace Game
