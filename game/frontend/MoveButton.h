#pragma once
#include "engine/core/Vec2.h"
#include "game/frontend/IButton.h"

#include <string>

namespace Engine
{
class Camera;
}

namespace Game
{

/// Pans the main camera by "MovingCamera" and zooms it by "ScalingCamera" (per axis; an axis of
/// exactly 1 keeps the zoom) over "Time" seconds of the platform clock, eased; the next click, its
/// arrow "ArrowPath" or Escape brings it back.
class MoveButton : public IButton
{
    ENGINE_TYPE(Game::MoveButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Deserialize(Engine::ISerializer& serializer) override;
    void Initialize() override;
    void Update() override;

    Engine::Vec2 movingCamera;
    Engine::Vec2 scalingCamera{1.0f, 1.0f};
    float time = 0.0f;
    std::string arrowPath;

    Engine::TransformComp* cameraTransform = nullptr; // not owned
    Engine::TransformComp* arrow = nullptr;           // not owned
    HoverFeedback arrowHover;
    Engine::Vec2 startPosition;
    Engine::Vec2 startScale{1.0f, 1.0f};
    bool moving = false;
    bool away = false;
    double endTime = 0.0;

  protected:
    void ForgetDeleted(const Engine::IBase* object) override;

  private:
    void Step();
};

} // namespace Game
