#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <string>

namespace Engine
{
class ObjectDeletedEvent;
class TransformComp;
} // namespace Engine

namespace Game
{

class CameraController;

/// One link of a camera controller's chain: names the box object that frames a stretch of the
/// level, how the framing blends towards the next box, and where the dead zone sits while it is
/// current. Joins the controller at "Controller_path" when initialised and leaves it at shutdown.
/// Neighbours, controller, box and transform are not owned.
class CameraCheckPoint : public Engine::LogicComp
{
    ENGINE_TYPE(Game::CameraCheckPoint, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    using LerpFunction = float (*)(float a, float b, float t);
    /// The blend of a "Lerp_method": 0 start value, 1 linear, 2 quadratic, 3 sine ease-out; any other
    /// value falls back to linear.
    static LerpFunction SelectLerp(int method);

    CameraCheckPoint();
    ~CameraCheckPoint() override;
    void Initialize() override;
    void Update() override {}
    void Shutdown() override;
    /// Forgets a box or own transform that is being deleted.
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    CameraCheckPoint* prev = nullptr;
    CameraCheckPoint* next = nullptr;
    CameraController* controller = nullptr;
    int lerpMethod = 1;
    LerpFunction lerp = SelectLerp(1);
    Engine::TransformComp* transform = nullptr;
    Engine::Vec2 sizeFactor;
    Engine::Vec2 posFactor;
    Engine::Vec2 offsetFactor;
    bool setSizeX = true;
    bool setSizeY = true;
    bool setPosX = true;
    bool setPosY = true;
    int sequenceOrder = 0;
    Engine::TransformComp* box = nullptr;
    float bbTime = 1.0f;
    std::string boxPath;
    std::string controllerPath;

  private:
    void ReadOrder(Engine::ISerializer& serializer, const char* key);
    void WriteOrder(Engine::ISerializer& serializer, const char* key);
    void CopyOrder(const CameraCheckPoint& from);
    void ReadMethod(Engine::ISerializer& serializer, const char* key);
    void WriteMethod(Engine::ISerializer& serializer, const char* key);
    void CopyMethod(const CameraCheckPoint& from);
};

} // namespace Game
