#pragma once
#include "engine/logic/LogicComp.h"

namespace Engine
{
class TransformComp;
}

namespace Game
{

/// Moves its object directly with W, A, S and D at "Speed" units per second (no forces; diagonals
/// are faster by the square root of 2, opposite keys cancel). With a Rigidbody the body is moved too.
class WASDController : public Engine::LogicComp
{
    ENGINE_TYPE(Game::WASDController, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;
    void Shutdown() override {}
    void Update() override;

    float speed = 0.0f;
    Engine::TransformComp* transform = nullptr;
};

} // namespace Game
