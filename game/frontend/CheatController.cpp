/*
 * Gives testers a way to move the object, zoom and pan while a shared flag is on. Initialize
 * caches the camera, body and transform; Update first handles the switch, then the drag, then the
 * body's release, and last the zoom and the pan. The flag is CameraController's static, so
 * switching it in one instance switches it for all.
 */
#include "game/frontend/CheatController.h"

#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/Camera.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "game/level/CameraController.h"

#include <box2d/box2d.h>
#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CheatController, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::CheatController, Engine::TransformComp);

bool& CheatController::CheatsActive()
{
    return CameraController::freeCamera;
}

void CheatController::Initialize()
{
    camera = nullptr;
    const Engine::GameObject* root = owner ? owner->GetRoot() : nullptr;
    if (!root)
        root = owner;
    if (root)
    {
        camera = root->GetComponent<Engine::Camera>();
        // Only the root's direct children are tried, in order, and only when the root itself has
        // no camera.
        for (size_t i = 0; !camera && i < root->children.size(); ++i)
            camera = root->children[i]->GetComponent<Engine::Camera>();
    }
    rigidbody = owner ? owner->GetComponent<Engine::Rigidbody>() : nullptr;
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
}

void CheatController::Update()
{
    using Engine::InputManager;
    const InputManager* input = InputManager::Instance();
    const auto notUp = [input](uint32_t key) { return input->GetKey(key) != InputManager::Up; };
    if (notUp(Engine::Key::Letter('G')) && notUp(Engine::Key::Letter('O')) &&
        input->IsTriggered(Engine::Key::Letter('D')))
    {
        // Once per frame whatever the number of controllers: two would otherwise switch it back.
        static double lastSwitchFrame = -1.0;
        // The frame's start time identifies the frame: a second controller finds it equal to
        // lastSwitchFrame.
        const double frame = Engine::FrameRateController::Instance()->frameStart;
        if (frame != lastSwitchFrame)
            CheatsActive() = !CheatsActive();
        lastSwitchFrame = frame;
    }
    if (!CheatsActive())
        return;

    const bool ctrl = notUp(Engine::Key::Control);
    b2Body* body = rigidbody ? rigidbody->body : nullptr;
    if (ctrl)
    {
        if (notUp(Engine::Key::Space) && camera)
        {
            const Engine::Vec2 p = camera->ScreenToWorld(input->mousePosition);
            // A body is moved through Box2D and keeps its angle; the transform is written only for
            // an object that has no body.
            if (body)
            {
                body->SetTransform(b2Vec2(p.x, p.y), body->GetAngle());
                body->SetEnabled(false);
            }
            else if (transform)
            {
                transform->local.translateX = p.x;
                transform->local.translateY = p.y;
            }
        }
    }
    else if (input->GetKey(Engine::Key::Space) != InputManager::Released)
        return;
    // Reached on every Update with Ctrl held, and without Ctrl only on one where Space is
    // Released. Zeroing the velocity keeps the object from carrying on with speed it gained
    // earlier.
    if (body)
    {
        body->SetEnabled(true);
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }

    const float dt = static_cast<float>(Engine::FrameRateController::Instance()->stepTime);
    if (ctrl && camera && camera->transform && std::fabs(input->wheel) >= MinWheel)
    {
        // Zoom is relative: zoomFactor 1, wheel 1 and dt 0.02 give b = 0.02, so the scale grows by
        // 2 percent; a wheel of -1 shrinks it by as much.
        const float b = zoomFactor * input->wheel * dt;
        camera->transform->local.scaleX *= 1.0f + b;
        camera->transform->local.scaleY *= 1.0f + b;
    }
    const Engine::Camera* main = Engine::Scene::Instance()->mainCamera;
    if (ctrl && input->GetButton(InputManager::Middle) != InputManager::Up && main && main->transform)
    {
        // Both points go through the same camera, so their difference is the drag in world units.
        // The camera moves against it: 0.5 units at dt 0.02 shift it by 0.5 * 0.02 * 100 = 1.
        const Engine::Vec2 p0 = main->ScreenToWorld(input->previousMousePosition);
        const Engine::Vec2 p1 = main->ScreenToWorld(input->mousePosition);
        main->transform->local.translateX -= (p1.x - p0.x) * dt * PanFactor;
        main->transform->local.translateY -= (p1.y - p0.y) * dt * PanFactor;
    }
}

void CheatController::Describe(Engine::PropertyVisitor& visitor)
{
    DescribeEnabled(visitor);
    visitor.Value("Zoom_factor", zoomFactor);
}

void CheatController::Deserialize(Engine::ISerializer& serializer)
{
    Component::Deserialize(serializer);
    // A NaN or infinity would enter the camera's scale at the first zoom, and later
    // multiplications could not bring it back.
    if (!std::isfinite(zoomFactor))
    {
        Engine::Console::Out() << "CheatController: Zoom_factor is not a number: 1 is used\n";
        zoomFactor = 1.0f;
    }
}

} // namespace Game
