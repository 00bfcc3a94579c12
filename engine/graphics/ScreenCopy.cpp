/*
 * Shows a render target in the window by drawing one textured quad through a camera of its own.
 * Build makes the object that holds transform, sprite and camera, and Draw uses it for each frame.
 * The sprite refers to the target weakly, so the target must be kept alive elsewhere. The quad
 * keeps the size given to Build; the window size passed to Draw only decides whether and how far
 * to clear.
 */
#include "engine/graphics/ScreenCopy.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraPasses.h"
#include "engine/graphics/DefaultResources.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Viewport.h"

#include <GL/glew.h>

namespace Engine
{

namespace
{
constexpr const char* ScreenProgramPath = "./data/Shaders/Texture.program";
constexpr const char* MainViewportPath = "./data/Viewports/Main.viewport";

Matrix4 Scale(float x, float y)
{
    Matrix4 m;
    m(0, 0) = x;
    m(1, 1) = y;
    return m;
}
} // namespace

// Values are cut to whole pixels before the test. A viewport at 0 with width 1280 covers a window
// 1280 wide, but not one 1281 wide; one starting at 10 fails whatever its size.
bool ScreenCopy::CoversWindow(const Viewport& viewport, int width, int height)
{
    return static_cast<int>(viewport.x) <= 0 && static_cast<int>(viewport.y) <= 0 &&
           static_cast<int>(viewport.x) + static_cast<int>(viewport.width) >= width &&
           static_cast<int>(viewport.y) + static_cast<int>(viewport.height) >= height;
}

std::unique_ptr<GameObject> ScreenCopy::Build(const std::shared_ptr<RenderedTexture>& target, int width,
                                              int height)
{
    std::unique_ptr<GameObject> screenObject(Factory::Instance()->CreateGameObject(""));
    if (!screenObject)
        return screenObject;
    screenObject->saveEnabled = false;
    auto* transform = Factory::Instance()->AddComponent<TransformComp>(screenObject.get());
    auto* sprite = Factory::Instance()->AddComponent<Sprite>(screenObject.get());
    auto* camera = Factory::Instance()->AddComponent<Camera>(screenObject.get());
    // The object is returned even when a part is missing; Draw checks for the parts again and then
    // draws nothing.
    if (!transform || !sprite || !camera)
        return screenObject;
    transform->local = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f};
    // Texture, mesh and program are set before Initialize, which puts defaults only where they are
    // missing.
    sprite->SetTexture(target);
    sprite->SetMesh(ResourceReference::Cached<Mesh>(DefaultResources::QuadMeshPath()));
    sprite->SetProgram(ResourceReference::Cached<ProgramShader>(ScreenProgramPath));
    // The copy replaces what is under it.
    sprite->SrcRGB = sprite->SrcAlpha = 1;
    sprite->DstRGB = sprite->DstAlpha = 0;
    sprite->Initialize();
    camera->SetViewport(ResourceReference::Cached<Viewport>(MainViewportPath));
    camera->Initialize();
    return screenObject;
}

void ScreenCopy::Draw(GameObject* screenObject, int windowWidth, int windowHeight)
{
    if (!screenObject)
        return;
    auto* camera = screenObject->GetComponent<Camera>();
    auto* sprite = screenObject->GetComponent<Sprite>();
    auto* transform = screenObject->GetComponent<TransformComp>();
    // A missing camera gives a null viewport, so the test below covers both and the camera can be
    // used after it.
    const auto viewport = camera ? camera->GetViewport() : nullptr;
    if (!sprite || !transform || !viewport)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The copy replaces every pixel it covers: the window is cleared only where it does not reach, and
    // whatever depth the window holds from frames drawn straight into it must not hide the copy.
    if (!CoversWindow(*viewport, windowWidth, windowHeight))
    {
        glViewport(0, 0, windowWidth, windowHeight);
        glScissor(0, 0, windowWidth, windowHeight);
        glClearColor(0.33f, 0.33f, 0.33f, 0.33f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    CameraPasses::UseViewport(*viewport);
    // Depth testing is off for this one draw and turned on again afterwards for the scene draws
    // that rely on it.
    glDisable(GL_DEPTH_TEST);
    // Render target rows run bottom-up: the quad is mirrored to show them the right way round.
    sprite->Render(camera->GetViewProjection() * Scale(transform->local.scaleX, -transform->local.scaleY));
    glEnable(GL_DEPTH_TEST);
}

} // namespace Engine
