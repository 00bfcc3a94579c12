#pragma once
#include "engine/logic/LogicComp.h"
#include "engine/physics/INoDrawZone.h"

namespace Engine
{
class Rigidbody;
}

namespace Game
{

/// Marks the area of its object's body (the union of its fixtures, normally sensors) as a place where
/// no stroke may be drawn. Listed with the physics manager from construction to destruction; a
/// disabled zone (a destroyed one waiting for deletion) forbids nothing. Reads and writes no keys.
class NoDrawZone : public Engine::LogicComp, public Engine::INoDrawZone
{
    ENGINE_TYPE(Game::NoDrawZone, Engine::LogicComp)
  public:
    NoDrawZone();
    ~NoDrawZone() override;

    void Initialize() override;
    void Shutdown() override {}
    void Update() override {}

    /// The owner's Rigidbody, looked up afresh so that one removed on its own is never used.
    const Engine::Rigidbody* ZoneRigidbody() const override;

    Engine::Rigidbody* rigidbody = nullptr;
};

} // namespace Game
