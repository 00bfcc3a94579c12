#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <array>
#include <cstdint>

namespace Engine
{
class GameObject;
class ObjectDeletedEvent;
class Sprite;
} // namespace Engine

namespace Game
{

/// The puff of the character's feathers where it dies: a few feather sprites thrown out from a point,
/// slowed by the air, drifting down and turning as they fade, then gone with their object. Pure
/// decoration: it touches no body, and draws its scatter from a generator of its own seeded for this
/// death, never from the shared one, so a recorded run plays the same with or without it. Runs on the
/// frame time the logic reads (frozen while paused).
class FeatherPuff : public Engine::LogicComp
{
    ENGINE_TYPE(Game::FeatherPuff, Engine::LogicComp)
  public:
    static constexpr int Feathers = 9;
    static constexpr float Seconds = 0.9f;
    static constexpr float FeatherSize = 0.4f;
    static constexpr int PuffLayer = 101;
    static constexpr const char* Texture = "./data/Textures/Puff_Feather.png";

    struct Feather
    {
        Engine::Sprite* sprite = nullptr;
        Engine::Vec2 position;
        Engine::Vec2 velocity;
        float angle = 0.0f;
        float spin = 0.0f;
    };

    FeatherPuff();
    ~FeatherPuff() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    /// A puff at the world point on a new unsaved object under `root` (nothing without one); its
    /// scatter follows from `seed` alone.
    static FeatherPuff* Burst(Engine::GameObject* root, Engine::Vec2 at, uint32_t seed);
    /// A seed for a death at that point, the n-th seen.
    static uint32_t SeedFor(Engine::Vec2 at, unsigned deaths);
    /// One frame of `dt` seconds: moves, turns and fades the feathers; false once the puff is over.
    bool Step(float dt);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    std::array<Feather, Feathers> feathers{};
    Engine::Vec2 origin;
    uint32_t seed = 0;
    float age = 0.0f;

  private:
    void MakeFeathers();
};

} // namespace Game
