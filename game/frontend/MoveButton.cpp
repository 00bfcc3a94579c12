/*
 * Moves the main camera between the view found at Initialize and a far view derived from it, then
 * back on the next trigger. Update starts a ride by fixing its end time, and Step computes the
 * view from the two end points in each frame, so rounding errors do not add up over repeated
 * rides. The flag away tells which end the camera rests at and flips when a ride is done.
 */
#include "game/frontend/MoveButton.h"

#include "engine/window/FrameRateController.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/InputManager.h"
#include "game/frontend/MenuManager.h"

#include <cmath>
#include <numbers>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::MoveButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::MoveButton, Engine::TransformComp);

// The current camera view becomes the home position, so this has to run while the camera stands
// where the ride should return to. Without a camera transform the button still shows its hover
// feedback but starts no ride.
void MoveButton::Initialize()
{
    IButton::Initialize();
    const Engine::Camera* camera = Engine::Scene::Instance()->mainCamera;
    cameraTransform = camera ? camera->transform : nullptr;
    if (cameraTransform)
    {
        startPosition = {cameraTransform->local.translateX, cameraTransform->local.translateY};
        startScale = {cameraTransform->local.scaleX, cameraTransform->local.scaleY};
    }
    Engine::GameObject* arrowObject = FindSibling(arrowPath);
    arrow = arrowObject ? arrowObject->GetComponent<Engine::TransformComp>() : nullptr;
    moving = false;
    away = false;
}

void MoveButton::ForgetDeleted(const Engine::IBase* object)
{
    IButton::ForgetDeleted(object);
    if (OwnedBy(cameraTransform, object))
    {
        cameraTransform = nullptr;
        // A ride cannot go on without its camera; ending it here leaves no half-finished state
        // behind.
        moving = false;
    }
    if (OwnedBy(arrow, object))
        arrow = nullptr;
}

void MoveButton::Update()
{
    Hover();
    bool arrowPressed = false;
    if (arrow)
    {
        const bool inside = InsideRectangle(arrow, MouseWorld());
        Engine::Sprite* arrowSprite =
            arrow->owner ? arrow->owner->GetComponent<Engine::Sprite>(true) : nullptr;
        ApplyFeedback(arrowHover.Step(inside), arrow, arrowSprite, hoverScale, hoverAlpha);
        arrowPressed = inside && LeftPressed();
    }
    const bool escape = Engine::InputManager::Instance()->IsTriggered(Engine::Key::Escape);
    // Triggers during a ride are ignored, so a ride always runs to its end. Escape counts only
    // when the camera is away.
    if (!moving && cameraTransform && (Clicked() || (escape && away) || arrowPressed))
    {
        moving = true;
        endTime = Engine::FrameRateController::Instance()->SimulationSeconds() + time;
    }
    if (moving && cameraTransform)
        Step();
}

// The sine makes the ride start fast and settle slowly. With time 2, endTime 12 and now 11, p is
// 0.5 and s is about 0.71, so 71 percent of the way is covered. Once p reaches 1, s is taken at 1
// and the camera lands on the target even if the frame came late. A time of 0 finishes in the
// first step.
void MoveButton::Step()
{
    const double now = Engine::FrameRateController::Instance()->SimulationSeconds();
    const float p = time > 0.0f ? static_cast<float>(1.0 - (endTime - now) / time) : 1.0f;
    const bool done = time <= time * p;
    const float s = std::sin((done ? 1.0f : p) * std::numbers::pi_v<float> / 2.0f);
    const Engine::Vec2 farPosition = startPosition + movingCamera;
    const Engine::Vec2 farScale{startScale.x * scalingCamera.x, startScale.y * scalingCamera.y};
    const Engine::Vec2 from = away ? farPosition : startPosition;
    const Engine::Vec2 to = away ? startPosition : farPosition;
    Engine::Transform2D& view = cameraTransform->local;
    view.translateX = from.x + s * (to.x - from.x);
    view.translateY = from.y + s * (to.y - from.y);
    if (scalingCamera.x != 1.0f && scalingCamera.y != 1.0f)
    {
        const Engine::Vec2 scaleFrom = away ? farScale : startScale;
        const Engine::Vec2 scaleTo = away ? startScale : farScale;
        view.scaleX = scaleFrom.x + s * (scaleTo.x - scaleFrom.x);
        view.scaleY = scaleFrom.y + s * (scaleTo.y - scaleFrom.y);
    }
    if (done)
    {
        moving = false;
        away = !away;
    }
}

void MoveButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("MovingCamera", movingCamera);
    visitor.Value("ScalingCamera", scalingCamera);
    visitor.Value("Time", time);
    visitor.Value("ArrowPath", arrowPath);
}

// Unusable numbers are replaced here because Step would carry them into the camera's transform.
// One bad axis resets the whole pair: a scaling of 2 and NaN becomes 1 and 1, which leaves the
// zoom alone.
void MoveButton::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    if (!std::isfinite(time) || time < 0.0f)
    {
        Engine::Console::Out() << "MoveButton: Time " << time << " is unusable: 0 is used\n";
        time = 0.0f;
    }
    if (!std::isfinite(scalingCamera.x) || !std::isfinite(scalingCamera.y))
        scalingCamera = {1.0f, 1.0f};
    if (!std::isfinite(movingCamera.x) || !std::isfinite(movingCamera.y))
        movingCamera = {};
}

} // namespace Game
