#pragma once
#include "engine/logic/LogicComp.h"

namespace Engine
{
class CollisionEndedEvent;
class CollisionStartedEvent;
} // namespace Engine

namespace Game
{

/// A falling block: once "Player" or "Trap_0" touches its object, its body turns dynamic as soon as
/// the fall clock, shared by every instance in the process, has counted half a second of triggered
/// updates (so after the first block waited, a later one falls at once).
class CollisionEventHandlerComp : public Engine::LogicComp
{
    ENGINE_TYPE(Game::CollisionEventHandlerComp, Engine::LogicComp)
  public:
    static constexpr float FallDelay = 0.5f;
    /// Seconds of triggered updates of all instances together; starts at 0 and is never reset.
    inline static float fallClock = 0.0f;

    ~CollisionEventHandlerComp() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override {}
    Engine::Component* CloneComponent() override;

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnCollisionEnded(const Engine::CollisionEndedEvent&) {}

    bool triggered = false;
};

} // namespace Game
