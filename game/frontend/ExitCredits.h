#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <cstdint>

namespace Engine
{
class TransformComp;
}

namespace Game
{

/// Scrolls the credits upwards from the main camera's position plus "StartDisplacement", pausing
/// four times for "DisplayTime" (in fixed steps of 0.016 s), then closes its menu level.
class ExitCredits : public Engine::LogicComp
{
    ENGINE_TYPE(Game::ExitCredits, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Deserialize(Engine::ISerializer& serializer) override;
    static constexpr float Step = 0.016f;

    void Initialize() override;
    void Update() override;
    void Shutdown() override {}

    float displayTime = 3.0f;
    float transitionSpeed = 0.5f;
    Engine::Vec2 startDisplacement;
    float distanceToFirstNames = 0.0f;
    float distanceToSecondNames = 3.0f;
    float distanceToThirdNames = 6.0f;
    float distanceToFinalStop = 0.0f;

    Engine::TransformComp* transform = nullptr; // the owner's, not owned
    bool holding = false;
    int32_t pauses = 0;
    float holdTime = 0.0f;
    float nextDistance = 0.0f;
    float anchorY = 0.0f;
};

} // namespace Game
