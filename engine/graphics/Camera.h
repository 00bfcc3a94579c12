#pragma once
#include "engine/core/Matrix4.h"
#include "engine/core/Transform2D.h"
#include "engine/core/Vec2.h"
#include "engine/objects/Component.h"

#include <memory>

namespace Engine
{

class Space;
class TransformComp;
class Viewport;

/// Looks at its space through its object's transform: the position is the centre of the view, the
/// scale the visible width and height in world units. Draws into a viewport (weakly held; the main
/// viewport when none is named). The scene's main camera converts the mouse into world coordinates.
class Camera : public Component
{
    ENGINE_TYPE(Engine::Camera, Component)
  public:
    static constexpr float NearPlane = 0.1f;
    static constexpr float FarPlane = 1000.0f;
    static constexpr float ViewDistance = 20.0f;
    /// Pixels per world unit of a camera that takes its size from its viewport.
    static constexpr float PixelsPerUnit = 100.0f;

    ~Camera() override;
    void Initialize() override;
    void Shutdown() override;
    void Describe(PropertyVisitor& visitor) override;

    /// Orthographic projection of the transform's scale times a view translated to its position.
    Matrix4 GetViewProjection() const;
    /// A mouse position (pixels from the window centre, y up) to world coordinates.
    Vec2 ScreenToWorld(Vec2 point) const;
    /// The input manager's mouse position in world coordinates through the scene's main camera (the
    /// screen point unchanged while there is no main camera): the point the mouse's physics queries ask
    /// about.
    static Vec2 CursorWorldPoint();
    /// A world point to pixels from the window centre, y up; unchanged without a live viewport.
    Vec2 WorldToScreen(Vec2 point) const;
    /// The same for the picture drawn now: through the camera's drawn pose (between its last two step
    /// poses), where WorldToScreen, the inverse of ScreenToWorld, goes through its pose now.
    Vec2 DrawnWorldToScreen(Vec2 point) const;
    void SetViewport(std::shared_ptr<Viewport> value);
    std::shared_ptr<Viewport> GetViewport() const { return viewport.lock(); }

    Space* RegisteredSpace() const { return space; }
    void ForgetSpace() { space = nullptr; }

    /// Makes the first camera flagged main (spaces in scene order, cameras in address order) the
    /// scene's main camera; without one, the first Camera on a top-level object of each space; else
    /// none. `excluded` (a camera leaving the role) is never chosen.
    static void ChooseMainCamera(const Camera* excluded = nullptr);

    TransformComp* transform = nullptr;
    Transform2D gameStartTransform;
    bool isMain = false;
    std::weak_ptr<Viewport> viewport;

  private:
    void ReadViewport(ISerializer& serializer, const char* key);
    void WriteViewport(ISerializer& serializer, const char* key);
    void CopyViewport(const Camera& from);
    void ReadStart(ISerializer& serializer, const char* key);
    void WriteStart(ISerializer& serializer, const char* key);
    void ReadMain(ISerializer& serializer, const char* key);
    void WriteMain(ISerializer& serializer, const char* key);
    void Unregister();
    /// The transform's scale becomes the viewport's size at 100 pixels per world unit.
    void SizeFromViewport(const Viewport& source);

    Space* space = nullptr;
};

} // namespace Engine
