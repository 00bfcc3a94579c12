#pragma once
#include "engine/logic/LogicComp.h"

#include <cstdint>

namespace Engine
{
class CollisionEndedEvent;
class CollisionStartedEvent;
} // namespace Engine

namespace Game
{

/// A falling block: once "Player" or "Trap_0" touches its object, its body turns dynamic as soon as
/// the fall clock, shared by every instance in the scene, has counted half a second of triggered
/// updates on the simulation clock (so after the first block waited, a later one falls at once).
class CollisionEventHandlerComp : public Engine::LogicComp
{
    ENGINE_TYPE(Game::CollisionEventHandlerComp, Engine::LogicComp)
  public:
    static constexpr float FallDelay = 0.5f;
    /// Seconds of triggered updates of all instances together; starts at 0 with each scene.
    inline static float fallClock = 0.0f;
    /// The scene (the frame rate controller's scene number) the fall clock counts for.
    inline static uint32_t fallClockScene = 0;

    ~CollisionEventHandlerComp() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override {}

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnCollisionEnded(const Engine::CollisionEndedEvent&) {}

    bool triggered = false;
};

} // namespace Game
