/*
 * Turns physics contacts into camera focus events. Both collision handlers pass through one
 * filter, which lets only the trigger player's foot sensor through, and then broadcast the
 * target's placement. The two object pointers come from scene paths and are cleared when their
 * objects are deleted, after which contacts have no effect.
 */
#include "game/level/CameraFocusEventSender.h"

#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/serialization/ISerializer.h"
#include "game/level/CameraController.h"
#include "game/player/PlayerController.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CameraFocusEventSender, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::CameraFocusEventSender, Engine::ColliderBox);

CameraFocusEventSender::CameraFocusEventSender()
{
    Engine::EventHandler::Instance()->Register(this, &CameraFocusEventSender::OnCollisionStarted);
    Engine::EventHandler::Instance()->Register(this, &CameraFocusEventSender::OnCollisionEnded);
    Engine::EventHandler::Instance()->Register(this, &CameraFocusEventSender::OnObjectDeleted);
}

CameraFocusEventSender::~CameraFocusEventSender()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

// An empty path or a failed lookup leaves a null pointer, which Send takes as a reason to stay
// silent.
void CameraFocusEventSender::Initialize()
{
    Engine::Scene* scene = Engine::Scene::Instance();
    Engine::GameObject* focus = targetPath.empty() ? nullptr : scene->FindObject(targetPath);
    target = focus ? focus->GetComponent<Engine::TransformComp>() : nullptr;
    trigger = triggerPath.empty() ? nullptr : scene->FindObject(triggerPath);
}

// Mode 1 announces entering and mode 0 leaving.
void CameraFocusEventSender::Send(int mode, const Engine::GameObject* other, const b2Fixture* otherFixture)
{
    if (!IsEnabled() || !other || other != trigger || !target)
        return;
    const auto* player = other->GetComponent<PlayerController>();
    // Requiring a foot sensor first matters: without that test, a missing sensor would equal a
    // null fixture and pass. Contacts of the player's other fixtures are ignored, so one entry is
    // not announced several times.
    if (!player || !player->FootSensor() || player->FootSensor() != otherFixture)
        return;
    // Sends the address of the live placement and not a copy, so the camera can follow a moving
    // target.
    Engine::EventHandler::Instance()->Broadcast(CameraController::FocusEvent(mode, lerpTime, &target->local));
}

void CameraFocusEventSender::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    Send(1, event.otherObject, event.otherFixture);
}

void CameraFocusEventSender::OnCollisionEnded(const Engine::CollisionEndedEvent& event)
{
    Send(0, event.otherObject, event.otherFixture);
}

void CameraFocusEventSender::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (target && event.object == target)
        target = nullptr;
    if (trigger && event.object == trigger)
        trigger = nullptr;
}

// The enabled flag is described too, since Send checks it on each contact.
void CameraFocusEventSender::Describe(Engine::PropertyVisitor& visitor)
{
    DescribeEnabled(visitor);
    visitor.Value("Lerp_time", lerpTime);
    visitor.Value("Target", targetPath);
    visitor.Value("Trigger", triggerPath);
}

} // namespace Game
