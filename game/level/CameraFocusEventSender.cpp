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
    if (Engine::EventHandler::Exists())
        Engine::EventHandler::Instance()->UnregisterAll(this);
}

void CameraFocusEventSender::Initialize()
{
    Engine::Scene* scene = Engine::Scene::Instance();
    Engine::GameObject* focus = targetPath.empty() ? nullptr : scene->FindObject(targetPath);
    target = focus ? focus->GetComponent<Engine::TransformComp>() : nullptr;
    trigger = triggerPath.empty() ? nullptr : scene->FindObject(triggerPath);
}

void CameraFocusEventSender::Send(int mode, const Engine::GameObject* other, const b2Fixture* otherFixture)
{
    if (!IsEnabled() || !other || other != trigger || !target)
        return;
    const auto* player = other->GetComponent<PlayerController>();
    if (!player || !player->FootSensor() || player->FootSensor() != otherFixture)
        return;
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

void CameraFocusEventSender::Deserialize(Engine::ISerializer& serializer)
{
    bool isEnabled = IsEnabled();
    serializer.ReadBool("Is_Enabled", &isEnabled);
    SetEnabled(isEnabled);
    serializer.ReadFloat("Lerp_time", &lerpTime);
    serializer.ReadString("Target", &targetPath);
    serializer.ReadString("Trigger", &triggerPath);
}

void CameraFocusEventSender::Serialize(Engine::ISerializer& serializer)
{
    const bool isEnabled = IsEnabled();
    serializer.WriteBool("Is_Enabled", &isEnabled);
    serializer.WriteFloat("Lerp_time", &lerpTime);
    serializer.WriteString("Target", &targetPath);
    serializer.WriteString("Trigger", &triggerPath);
}

Engine::Component* CameraFocusEventSender::CloneComponent()
{
    auto* copy = static_cast<CameraFocusEventSender*>(Component::CloneComponent());
    if (copy)
    {
        copy->lerpTime = lerpTime;
        copy->targetPath = targetPath;
        copy->triggerPath = triggerPath;
    }
    return copy;
}

} // namespace Game
