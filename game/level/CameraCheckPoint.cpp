#include "game/level/CameraCheckPoint.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "game/level/CameraController.h"

#include <cmath>
#include <numbers>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CameraCheckPoint, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::CameraCheckPoint, Engine::TransformComp);

namespace
{
float Start(float a, float, float)
{
    return a;
}
float Linear(float a, float b, float t)
{
    return a + (b - a) * t;
}
float Quadratic(float a, float b, float t)
{
    return a + (b - a) * t * t;
}
float Sine(float a, float b, float t)
{
    return a + (b - a) * std::sin(t * std::numbers::pi_v<float> / 2.0f);
}
} // namespace

CameraCheckPoint::LerpFunction CameraCheckPoint::SelectLerp(int method)
{
    switch (method)
    {
    case 0:
        return Start;
    case 2:
        return Quadratic;
    case 3:
        return Sine;
    default:
        return Linear;
    }
}

CameraCheckPoint::CameraCheckPoint()
{
    Engine::EventHandler::Instance()->Register(this, &CameraCheckPoint::OnObjectDeleted);
}

void CameraCheckPoint::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (box && event.object == box)
        box = nullptr;
    if (transform && event.object == transform)
        transform = nullptr;
}

CameraCheckPoint::~CameraCheckPoint()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
    if (controller)
        controller->RemoveCheckpoint(this);
}

void CameraCheckPoint::Initialize()
{
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
    lerp = SelectLerp(lerpMethod);
    Engine::Scene* scene = Engine::Scene::Instance();
    Engine::GameObject* boxObject = boxPath.empty() ? nullptr : scene->FindObject(boxPath);
    box = boxObject ? boxObject->GetComponent<Engine::TransformComp>() : nullptr;
    Engine::GameObject* holder = controllerPath.empty() ? nullptr : scene->FindObject(controllerPath);
    CameraController* found = holder ? holder->GetComponent<CameraController>() : nullptr;
    if (!found)
    {
        Engine::Console::Out() << "Camera checkpoint " << (owner ? owner->name : std::string())
                               << ": no camera controller at \"" << controllerPath << "\"\n";
        return;
    }
    if (controller && controller != found)
        controller->RemoveCheckpoint(this);
    controller = found;
    controller->AddCheckpoint(this);
}

void CameraCheckPoint::Shutdown()
{
    if (controller)
        controller->RemoveCheckpoint(this);
    controller = nullptr;
}

void CameraCheckPoint::Deserialize(Engine::ISerializer& serializer)
{
    const int order = sequenceOrder;
    serializer.ReadInt("Sequence_order", &sequenceOrder);
    if (order != sequenceOrder && controller)
        controller->SortCheckpoints();
    const int method = lerpMethod;
    serializer.ReadInt("Lerp_method", &lerpMethod);
    if (method != lerpMethod || !lerp)
    {
        if (lerpMethod < 0 || lerpMethod > 3)
            Engine::Console::Out() << "Camera checkpoint " << (owner ? owner->name : std::string())
                                   << ": Lerp_method " << lerpMethod << " is not 0 to 3, blending linearly\n";
        lerp = SelectLerp(lerpMethod);
    }
    serializer.ReadVec2("Size_factor", &sizeFactor);
    serializer.ReadVec2("Pos_factor", &posFactor);
    serializer.ReadVec2("Offset_factor", &offsetFactor);
    serializer.ReadBool("Set_size_x", &setSizeX);
    serializer.ReadBool("Set_size_y", &setSizeY);
    serializer.ReadBool("Set_pos_x", &setPosX);
    serializer.ReadBool("Set_pos_y", &setPosY);
    serializer.ReadFloat("BB_time", &bbTime);
    serializer.ReadString("Box_path", &boxPath);
    serializer.ReadString("Controller_path", &controllerPath);
}

void CameraCheckPoint::Serialize(Engine::ISerializer& serializer)
{
    serializer.WriteInt("Sequence_order", &sequenceOrder);
    serializer.WriteInt("Lerp_method", &lerpMethod);
    serializer.WriteVec2("Size_factor", &sizeFactor);
    serializer.WriteVec2("Pos_factor", &posFactor);
    serializer.WriteVec2("Offset_factor", &offsetFactor);
    serializer.WriteBool("Set_size_x", &setSizeX);
    serializer.WriteBool("Set_size_y", &setSizeY);
    serializer.WriteBool("Set_pos_x", &setPosX);
    serializer.WriteBool("Set_pos_y", &setPosY);
    serializer.WriteFloat("BB_time", &bbTime);
    serializer.WriteString("Box_path", &boxPath);
    serializer.WriteString("Controller_path", &controllerPath);
}

Engine::Component* CameraCheckPoint::CloneComponent()
{
    auto* copy = static_cast<CameraCheckPoint*>(Component::CloneComponent());
    if (copy)
    {
        copy->lerpMethod = lerpMethod;
        copy->lerp = lerp;
        copy->sizeFactor = sizeFactor;
        copy->posFactor = posFactor;
        copy->offsetFactor = offsetFactor;
        copy->setSizeX = setSizeX;
        copy->setSizeY = setSizeY;
        copy->setPosX = setPosX;
        copy->setPosY = setPosY;
        copy->sequenceOrder = sequenceOrder;
        copy->bbTime = bbTime;
        copy->boxPath = boxPath;
        copy->controllerPath = controllerPath;
    }
    return copy;
}

} // namespace Game
