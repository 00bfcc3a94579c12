/*
 * Ties a camera to its space and to the scene's main camera role, and converts between world, clip
 * and screen coordinates. Initialize enters the camera in its space's set, which ChooseMainCamera
 * searches; Shutdown and the destructor take it out again and pass the role on. The conversions
 * read the object's transform, either its pose now or its drawn pose. Reading from a file goes
 * viewport, start pose, main flag, and each step builds on the one before.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/Console.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/RenderComp.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/InputManager.h"

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::Camera, Engine::GraphicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::Camera, Engine::TransformComp);

namespace
{
constexpr const char* MainViewportPath = "./data/Viewports/Main.viewport";

// Looks at the direct children only and ignores isMain; a child whose camera is the excluded one
// is passed over and the search goes on.
Camera* FirstCameraAmong(const GameObject& space, const Camera* excluded)
{
    for (GameObject* child : space.children)
        if (auto* camera = child->GetComponent<Camera>(); camera && camera != excluded)
            return camera;
    return nullptr;
}
} // namespace

Camera::~Camera()
{
    // The set holds plain pointers, so this one has to leave it before the object is gone.
    Unregister();
    // A camera deleted without a shutdown must not stay the main camera.
    if (Scene::Instance()->mainCamera == this)
        ChooseMainCamera(this);
}

void Camera::Unregister()
{
    // Clearing space makes a second call do nothing, as when the destructor follows Shutdown.
    // After ForgetSpace the set is not touched either.
    if (space)
        space->cameras.erase(this);
    space = nullptr;
}

void Camera::SizeFromViewport(const Viewport& source)
{
    if (!transform)
        return;
    // A viewport of 1280 by 720 pixels gives a view of 12.8 by 7.2 world units; the position
    // stays.
    transform->local.scaleX = source.width / PixelsPerUnit;
    transform->local.scaleY = source.height / PixelsPerUnit;
}

void Camera::Initialize()
{
    transform = owner ? owner->GetComponent<TransformComp>() : nullptr;
    // Only a camera without a live viewport is sized here, so a size read from a file survives. If
    // the load gives no Viewport, the cast yields null and both viewport and scale stay as they
    // are.
    if (viewport.expired())
    {
        auto main = std::dynamic_pointer_cast<Viewport>(ResourceManager::Instance()->Load(MainViewportPath));
        viewport = main;
        if (main)
            SizeFromViewport(*main);
    }
    // Leaves the old set first, so that initializing again under another space does not keep the
    // camera in both.
    Unregister();
    space = SpaceOf(this);
    if (space)
        space->cameras.insert(this);
    // A flagged camera takes the role from whichever holds it, so the last one initialized wins;
    // an unflagged one does not claim even an empty role.
    if (isMain && Scene::Instance()->mainCamera != this)
        Scene::Instance()->mainCamera = this;
    const float scaleX = transform ? transform->local.scaleX : 0.0f;
    const float scaleY = transform ? transform->local.scaleY : 0.0f;
    Console::Out() << "Name " << (owner ? owner->name : std::string()) << " scale (" << scaleX << ","
                   << scaleY << ")\n";
}

void Camera::Shutdown()
{
    Unregister();
    // Chooses anew even if another camera holds the role, unlike the destructor.
    ChooseMainCamera(this);
}

void Camera::ChooseMainCamera(const Camera* excluded)
{
    Scene* scene = Scene::Instance();
    // Flagged cameras of all spaces come before any fallback: one in the second space beats an
    // unflagged one in the first.
    for (Space* s : scene->spaces)
        for (Camera* camera : s->cameras)
            if (camera->isMain && camera != excluded)
            {
                scene->mainCamera = camera;
                return;
            }
    // Cleared first, so that the role stays empty if the fallback finds nothing. A camera chosen
    // below keeps isMain false.
    scene->mainCamera = nullptr;
    for (Space* s : scene->spaces)
        if (Camera* camera = FirstCameraAmong(*s, excluded))
        {
            scene->mainCamera = camera;
            return;
        }
}

void Camera::SetViewport(std::shared_ptr<Viewport> value)
{
    // Held weakly: the caller or another owner has to keep the viewport alive. The view's size
    // does not change.
    viewport = value;
}

Matrix4 Camera::GetViewProjection() const
{
    // Drawn between the last two steps like everything it shows, so nothing shifts against the view.
    const Transform2D drawn = transform ? transform->GetDrawLocal() : Transform2D{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    const float x = drawn.translateX;
    const float y = drawn.translateY;
    const float w = drawn.scaleX;
    const float h = drawn.scaleY;
    Matrix4 projection;
    // Half the view's width maps to 1: with w = 12.8 the factor is 0.15625, and a point 6.4 units
    // right of the centre lands on the edge. Width and height must not be zero.
    projection(0, 0) = 2.0f / w;
    projection(1, 1) = 2.0f / h;
    projection(2, 2) = -2.0f / (FarPlane - NearPlane);
    projection(2, 3) = -(FarPlane + NearPlane) / (FarPlane - NearPlane);
    Matrix4 view;
    view(0, 3) = -x;
    view(1, 3) = -y;
    // Puts the plane z = 0 at 20 units in front of the eye, between NearPlane and FarPlane.
    view(2, 3) = -ViewDistance;
    return projection * view;
}

Vec2 Camera::CursorWorldPoint()
{
    const Vec2 mouse = InputManager::Instance()->mousePosition;
    const Camera* camera = Scene::Instance()->mainCamera;
    return camera ? camera->ScreenToWorld(mouse) : mouse;
}

Vec2 Camera::ScreenToWorld(Vec2 m) const
{
    const auto port = viewport.lock();
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    WindowClientSize(windowWidth, windowHeight);
    const float vx = port ? port->x : 0.0f;
    const float vy = port ? port->y : 0.0f;
    const float vw = port ? port->width : windowWidth;
    const float vh = port ? port->height : windowHeight;
    const float x = transform ? transform->local.translateX : 0.0f;
    const float y = transform ? transform->local.translateY : 0.0f;
    const float w = transform ? transform->local.scaleX : 1.0f;
    const float h = transform ? transform->local.scaleY : 1.0f;
    // With a viewport filling a 1280 pixel wide window, w = 12.8 and x = 5, a mouse at 320 gives
    // 320 * 1 * 0.01 + 5 = 8.2. The viewport's width and height are divisors and must not be zero.
    return {(m.x - (vx + vw / 2.0f - windowWidth / 2.0f)) * (windowWidth / vw) * (w / vw) + x,
            (m.y - (vy - vh / 2.0f + windowHeight / 2.0f)) * (windowHeight / vh) * (h / vh) + y};
}

namespace
{
/// A world point to pixels from the window centre, y up, for a view placed at `view`.
Vec2 ToScreen(Vec2 p, const Transform2D& view)
{
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    WindowClientSize(windowWidth, windowHeight);
    const float x = view.translateX;
    const float y = view.translateY;
    const float w = view.scaleX;
    const float h = view.scaleY;
    // Offsets from the view's centre are scaled by half the window over half the view: in a window
    // 1280 wide with w = 12.8 and x = 5, the point 8.2 gives 640 * 3.2 / 6.4 = 320.
    return {(windowWidth / 2.0f) * (p.x - x) / (w / 2.0f), (windowHeight / 2.0f) * (p.y - y) / (h / 2.0f)};
}
} // namespace

Vec2 Camera::WorldToScreen(Vec2 p) const
{
    if (viewport.expired())
        return p;
    return ToScreen(p, transform ? transform->local : Transform2D{0.0f, 0.0f, 1.0f, 1.0f, 0.0f});
}

Vec2 Camera::DrawnWorldToScreen(Vec2 p) const
{
    if (viewport.expired())
        return p;
    // The same pose GetViewProjection uses, so the result matches where the point appears in the
    // picture.
    return ToScreen(p, transform ? transform->GetDrawLocal() : Transform2D{0.0f, 0.0f, 1.0f, 1.0f, 0.0f});
}

void Camera::Describe(PropertyVisitor& visitor)
{
    // Shared by all cameras: the properties hold only member functions, and the camera is passed
    // with each visit.
    static const MemberProperty<Camera> view(&Camera::ReadViewport, &Camera::WriteViewport,
                                             &Camera::CopyViewport);
    static const MemberProperty<Camera> start(&Camera::ReadStart, &Camera::WriteStart);
    static const MemberProperty<Camera> main(&Camera::ReadMain, &Camera::WriteMain);
    DescribeEnabled(visitor);
    // The viewport has to come before the start pose: reading it may set the scale from its size,
    // which the pose read next then replaces.
    visitor.Custom("Viewport", *this, view);
    // A copy starts where it is placed, and is never the main camera by being copied.
    visitor.Custom("Game_start_tr", *this, start);
    visitor.Custom("Is_main", *this, main);
}

void Camera::ReadViewport(ISerializer& serializer, const char* key)
{
    // Reading can come before Initialize, and both the sizing below and ReadStart need the
    // transform.
    if (!transform && owner)
        transform = owner->GetComponent<TransformComp>();
    // Holding the old viewport keeps it alive during the read, so a new one cannot share its
    // address and pass for the same.
    const std::shared_ptr<Viewport> before = viewport.lock();
    serializer.ReadViewport(key, &viewport);
    // Without a "Viewport" key the camera still reads into the main viewport, so that Initialize
    // finds it live and keeps the file's "Game_start_tr" instead of sizing the view afresh.
    if (viewport.expired())
        viewport = ResourceReference::Resolve<Viewport>(MainViewportPath);
    // Reading the same viewport again leaves the current scale alone.
    if (const auto after = viewport.lock(); after && after != before)
        SizeFromViewport(*after);
}

void Camera::WriteViewport(ISerializer& serializer, const char* key)
{
    serializer.WriteViewport(key, &viewport);
}

void Camera::CopyViewport(const Camera& from)
{
    viewport = from.viewport;
}

void Camera::ReadStart(ISerializer& serializer, const char* key)
{
    serializer.ReadTransform(key, &gameStartTransform);
    // The start pose becomes the current one at once, over any size ReadViewport took from the
    // viewport.
    if (transform)
        transform->local = gameStartTransform;
}

void Camera::WriteStart(ISerializer& serializer, const char* key)
{
    serializer.WriteTransform(key, &gameStartTransform);
}

void Camera::ReadMain(ISerializer& serializer, const char* key)
{
    // Starts from the current flag, so a read that leaves it alone changes nothing in the scene.
    bool main = isMain;
    serializer.ReadBool(key, &main);
    if (main != isMain)
    {
        isMain = main;
        // This camera is excluded from the choice, so it loses the role even when no other camera
        // can take it. Gaining the flag takes the role directly and leaves the flags of other
        // cameras set.
        if (!main)
            ChooseMainCamera(this);
        else if (Scene::Instance()->mainCamera != this)
            Scene::Instance()->mainCamera = this;
    }
}

void Camera::WriteMain(ISerializer& serializer, const char* key)
{
    serializer.WriteBool(key, &isMain);
}

} // namespace Engine
