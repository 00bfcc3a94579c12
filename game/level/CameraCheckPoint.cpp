/*
 * A checkpoint holding camera settings, a place in a sequence and the blending function to use.
 * Initialize resolves the scene paths and joins the camera controller's list; Shutdown or the
 * destructor leaves it again. The box, transform and controller are held as plain pointers, so the
 * first two are cleared when their deletion is announced. Reading the order or the method from a
 * file also updates what depends on it, which is why these two have their own read functions.
 */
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
// Stays at the starting value for the whole blend, whatever t is.
float Start(float a, float, float)
{
    return a;
}
float Linear(float a, float b, float t)
{
    return a + (b - a) * t;
}
// Starts slowly: halfway from 0 to 10 it gives 2.5, where Linear gives 5.
float Quadratic(float a, float b, float t)
{
    return a + (b - a) * t * t;
}
// Starts fast and eases out: halfway from 0 to 10 it gives about 7.07, and at t = 1 the sine is 1,
// so it arrives at b.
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
    // Method 1 lands here together with all unknown numbers, so the result is never null.
    default:
        return Linear;
    }
}

CameraCheckPoint::CameraCheckPoint()
{
    // The handler keeps a reference to this object from here on, so the destructor has to
    // unregister it.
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
    // Covers a checkpoint destroyed while still in a list; after Shutdown the pointer is null and
    // nothing is left to do.
    if (controller)
        controller->RemoveCheckpoint(this);
}

void CameraCheckPoint::Initialize()
{
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
    lerp = SelectLerp(lerpMethod);
    Engine::Scene* scene = Engine::Scene::Instance();
    // An empty path means that no box is wanted, so the scene is not searched and `box` stays
    // null.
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
    // When the path now leads to another controller, the old one must let go first, or the
    // checkpoint would stand in two lists.
    if (controller && controller != found)
        controller->RemoveCheckpoint(this);
    controller = found;
    controller->AddCheckpoint(this);
}

void CameraCheckPoint::Shutdown()
{
    if (controller)
        controller->RemoveCheckpoint(this);
    // Cleared so that the destructor does not remove the checkpoint a second time.
    controller = nullptr;
}

void CameraCheckPoint::Describe(Engine::PropertyVisitor& visitor)
{
    static const Engine::MemberProperty<CameraCheckPoint> order(
        &CameraCheckPoint::ReadOrder, &CameraCheckPoint::WriteOrder, &CameraCheckPoint::CopyOrder);
    static const Engine::MemberProperty<CameraCheckPoint> method(
        &CameraCheckPoint::ReadMethod, &CameraCheckPoint::WriteMethod, &CameraCheckPoint::CopyMethod);
    // The order and the method go through their own functions because a changed value needs more
    // than storing; the other properties are plain values.
    visitor.Custom("Sequence_order", *this, order);
    visitor.Custom("Lerp_method", *this, method);
    visitor.Value("Size_factor", sizeFactor);
    visitor.Value(Engine::PropertyKey("Pos_factor").KeptForFile(), posFactor);
    visitor.Value("Offset_factor", offsetFactor);
    visitor.Value("Set_size_x", setSizeX);
    visitor.Value("Set_size_y", setSizeY);
    visitor.Value(Engine::PropertyKey("Set_pos_x").KeptForFile(), setPosX);
    visitor.Value(Engine::PropertyKey("Set_pos_y").KeptForFile(), setPosY);
    visitor.Value("BB_time", bbTime);
    visitor.Value("Box_path", boxPath);
    visitor.Value("Controller_path", controllerPath);
}

void CameraCheckPoint::ReadOrder(Engine::ISerializer& serializer, const char* key)
{
    // The old value is kept to notice a change. Sorting is asked for only once a controller has
    // been joined; before Initialize there is no list to sort.
    const int order = sequenceOrder;
    serializer.ReadInt(key, &sequenceOrder);
    if (order != sequenceOrder && controller)
        controller->SortCheckpoints();
}

void CameraCheckPoint::WriteOrder(Engine::ISerializer& serializer, const char* key)
{
    serializer.WriteInt(key, &sequenceOrder);
}

void CameraCheckPoint::CopyOrder(const CameraCheckPoint& from)
{
    sequenceOrder = from.sequenceOrder;
}

void CameraCheckPoint::ReadMethod(Engine::ISerializer& serializer, const char* key)
{
    const int method = lerpMethod;
    serializer.ReadInt(key, &lerpMethod);
    // The test for a missing function matters when the file holds the same number as the member
    // already does: nothing changed, yet no function has been chosen.
    if (method != lerpMethod || !lerp)
    {
        if (lerpMethod < 0 || lerpMethod > 3)
            Engine::Console::Out() << "Camera checkpoint " << (owner ? owner->name : std::string())
                                   << ": Lerp_method " << lerpMethod << " is not 0 to 3, blending linearly\n";
        // An unknown number stays in lerpMethod: 7 blends linearly, and WriteMethod writes 7 back.
        lerp = SelectLerp(lerpMethod);
    }
}

void CameraCheckPoint::WriteMethod(Engine::ISerializer& serializer, const char* key)
{
    serializer.WriteInt(key, &lerpMethod);
}

void CameraCheckPoint::CopyMethod(const CameraCheckPoint& from)
{
    lerpMethod = from.lerpMethod;
    // The function is copied with its number, so the two still match without another SelectLerp.
    lerp = from.lerp;
}

} // namespace Game
