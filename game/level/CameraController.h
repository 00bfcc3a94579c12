#pragma once
#include "engine/core/Transform2D.h"
#include "engine/events/Event.h"
#include "engine/logic/LogicComp.h"

#include <string>
#include <vector>

namespace Engine
{
class Camera;
class ObjectDeletedEvent;
class TransformComp;
} // namespace Engine

namespace Game
{

class CameraCheckPoint;

/// Moves the level camera: projects the target onto the segment between the current and the
/// following checkpoint box, blends the two boxes into a framing region, keeps the target inside a
/// dead-zone box that moves with the view, clamps the view into the region and eases towards it.
/// Focus events glide the camera onto another object and back. The checkpoints, target, dead zone,
/// camera and transform are not owned; checkpoints unlink themselves when they shut down.
class CameraController : public Engine::LogicComp
{
    ENGINE_TYPE(Game::CameraController, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    /// A focus zone was entered (mode 1) or left (mode 0); `point` is the focus object's local
    /// placement (only translation and scale are read), valid while the event is delivered and after
    /// as long as that object lives.
    class FocusEvent : public Engine::Event
    {
        ENGINE_TYPE(Game::CameraController::FocusEvent, Engine::Event)
      public:
        FocusEvent(int mode, float lerpTime, const Engine::Transform2D* point)
            : mode(mode), lerpTime(lerpTime), point(point)
        {
        }
        int mode;
        float lerpTime;
        const Engine::Transform2D* point;
    };

    /// Process-wide free-camera cheat: while set, the controller keeps computing `desired` but never
    /// moves the camera. False at start; toggled by the tester cheats.
    inline static bool freeCamera = false;

    CameraController();
    ~CameraController() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    void AddCheckpoint(CameraCheckPoint* checkpoint);
    void RemoveCheckpoint(CameraCheckPoint* checkpoint);
    /// Sorts by sequence order, then by the x of each checkpoint's own transform (stable).
    void SortCheckpoints();
    void OnFocus(const FocusEvent& event);
    /// Forgets a focus object, target, dead zone or own transform that is being deleted.
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    int mode = 0;
    int pendingMode = 0;
    const Engine::Transform2D* focusTo = &desired;
    const Engine::Transform2D* focusFrom = &desired;
    float focusTimer = 0.0f;
    float focusDuration = 1.0f;
    bool focusing = false;
    bool movingBack = false;
    float boxTimer = 0.0f;
    Engine::Camera* camera = nullptr;
    Engine::TransformComp* transform = nullptr;
    Engine::TransformComp* target = nullptr;
    Engine::TransformComp* smallBox = nullptr;
    std::string targetPath;
    std::string smallBoxPath;
    float pushFactor = 1.0f;
    float centerFactor = 0.0f;
    bool debugLines = false;
    /// Where the camera aims: translation, width and height in the scale, rotation.
    Engine::Transform2D desired;
    CameraCheckPoint* previousCheckpoint = nullptr;
    CameraCheckPoint* currentCheckpoint = nullptr;
    CameraCheckPoint* followingCheckpoint = nullptr;
    std::vector<CameraCheckPoint*> checkpoints;

  private:
    void ComputeDesired();
    void FocusBlend();
};

} // namespace Game
