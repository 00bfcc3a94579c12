/*
 * Turns an object's body dynamic some time after a collision with one of two named objects. The
 * collision handler only sets a flag; Update does the waiting and changes the body. The waiting
 * time is static, so all triggered instances advance and read the same clock.
 */
#include "game/level/CollisionEventHandlerComp.h"

#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/window/FrameRateController.h"

#include <box2d/box2d.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CollisionEventHandlerComp, Engine::LogicManager);

CollisionEventHandlerComp::~CollisionEventHandlerComp()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void CollisionEventHandlerComp::Initialize()
{
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    // Clearing first keeps a repeated Initialize from registering the handlers twice.
    events->UnregisterAll(this);
    events->Register(this, &CollisionEventHandlerComp::OnCollisionStarted);
    events->Register(this, &CollisionEventHandlerComp::OnCollisionEnded);
}

void CollisionEventHandlerComp::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    if (!triggered && event.otherObject &&
        (event.otherObject->name == "Player" || event.otherObject->name == "Trap_0"))
        triggered = true;
}

void CollisionEventHandlerComp::Update()
{
    if (!triggered)
        return;
    // The clock starts again with each scene, so a block of the next level (or of the same one after a
    // respawn) waits its half second too.
    const uint32_t scene = Engine::FrameRateController::sceneNumber;
    // The first triggered instance to update in a new scene resets the clock for all; the others
    // then find the numbers equal.
    if (scene != fallClockScene)
    {
        fallClockScene = scene;
        fallClock = 0.0f;
    }
    // The test comes before the addition: with a 0.25 s step, a lone block waits two updates and
    // falls on the third. Two triggered blocks both add their step, so the clock runs twice as
    // fast.
    if (fallClock >= FallDelay && owner)
        if (auto* rigidbody = owner->GetComponent<Engine::Rigidbody>(); rigidbody && rigidbody->body)
            rigidbody->body->SetType(b2_dynamicBody);
    fallClock += static_cast<float>(Engine::FrameRateController::Instance()->stepTime);
}

} // namespace Game
