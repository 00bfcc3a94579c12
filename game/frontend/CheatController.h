#pragma once
#include "engine/logic/LogicComp.h"

namespace Engine
{
class Camera;
class Rigidbody;
class TransformComp;
} // namespace Engine

namespace Game
{

/// Tester cheats, switched on and off for every instance at once by G + O + D: with Ctrl held,
/// Space drags the object to the cursor (its body kept still), the wheel zooms the first camera of
/// its space and the middle button pans the main camera. While on, the camera controller lets the
/// camera be (the shared free-camera flag). Companions are not owned and may be null.
class CheatController : public Engine::LogicComp
{
    ENGINE_TYPE(Game::CheatController, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Deserialize(Engine::ISerializer& serializer) override;
    static constexpr float MinWheel = 1e-6f;
    static constexpr float PanFactor = 100.0f;

    void Initialize() override;
    void Update() override;
    void Shutdown() override {}

    /// The shared free-camera flag (the camera controller's).
    static bool& CheatsActive();

    float zoomFactor = 1.0f;
    Engine::Camera* camera = nullptr;
    Engine::Rigidbody* rigidbody = nullptr;
    Engine::TransformComp* transform = nullptr;
};

} // namespace Game
