/*
 * Adds up the directions of the pressed keys, scales them by frame time and speed, and shifts the
 * object by the result. The same offset goes to the physics body, if there is one, and to the
 * local transform.
 */
#include "game/player/WASDController.h"

#include "engine/core/KeyCodes.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::WASDController, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::WASDController, Engine::TransformComp);

void WASDController::Initialize()
{
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
}

void WASDController::Update()
{
    // Nothing moves until Initialize has found a transform on the owner.
    if (!transform || !owner)
        return;
    using Engine::InputManager;
    const InputManager* input = InputManager::Instance();
    struct Direction
    {
        char key;
        float x;
        float y;
    };
    static constexpr Direction directions[] = {{'W', 0, 1}, {'A', -1, 0}, {'S', 0, -1}, {'D', 1, 0}};
    float dx = 0.0f;
    float dy = 0.0f;
    // Every state but Up counts, so the frame in which a key is released still moves the object.
    for (const Direction& d : directions)
        if (input->GetKey(Engine::Key::Letter(d.key)) != InputManager::Up)
        {
            dx += d.x;
            dy += d.y;
        }
    // A speed of 3 and a frame of 0.02 s give a step of 0.06 units per pressed key.
    const float step = static_cast<float>(Engine::FrameRateController::Instance()->stepTime) * speed;
    // An infinite or NaN step would spoil both positions for good, as each is built on its
    // previous value.
    if (!std::isfinite(step))
        return;
    if (auto* rigidbody = owner->GetComponent<Engine::Rigidbody>(); rigidbody && rigidbody->body)
        if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
        {
            const b2Vec2 p = rigidbody->body->GetPosition();
            // The angle is passed back unchanged, so this moves the body without turning it.
            world->SetBodyTransform(rigidbody->body, {p.x + dx * step, p.y + dy * step},
                                    rigidbody->body->GetAngle());
        }
    transform->local.translateX += dx * step;
    transform->local.translateY += dy * step;
}

void WASDController::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("Speed", speed);
}

} // namespace Game
