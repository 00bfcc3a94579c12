#include "engine/graphics/GraphicsManager.h"

#include "engine/core/KeyCodes.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/DefaultResources.h"
#include "engine/graphics/LoadingScreenPresenter.h"
#include "engine/graphics/RenderComp.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/ScreenCopy.h"
#include "engine/objects/Factory.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Viewport.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/Window.h"
#include "engine/window/WindowManager.h"

#include <GL/glew.h>

namespace Engine
{

namespace
{
constexpr uint32_t DebugOverlayKey = Key::Function(2);
} // namespace

GraphicsManager::GraphicsManager() = default;

GraphicsManager::~GraphicsManager()
{
    // The screen object's components refer to the render targets: they go first.
    screenObject.reset();
    // The event handler outlives every game of the process: whatever of ours it still holds would be
    // called on this object after it is gone.
    EventHandler::Instance()->UnregisterAll(this);
}

void GraphicsManager::Initialize()
{
    hasContext = WindowManager::Instance()->CreateRenderContext();
    GLContext::SetAvailable(hasContext);
    if (const Window* window = WindowManager::Instance()->mainWindow)
    {
        windowWidth = static_cast<int>(window->width);
        windowHeight = static_cast<int>(window->height);
    }
    if (hasContext)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_SCISSOR_TEST);
    }
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
    DefaultResources::Load();
    renderTargetA = std::make_shared<RenderedTexture>();
    renderTargetB = std::make_shared<RenderedTexture>();
    renderTargetA->Create(windowWidth, windowHeight);
    renderTargetB->Create(windowWidth, windowHeight);
    screenObject = ScreenCopy::Build(renderTargetA, windowWidth, windowHeight);
    if (hasContext)
    {
        spriteBatch.Prepare();
        glActiveTexture(GL_TEXTURE0);
    }
    WindowManager::Instance()->SetResizeListener(
        [this](float ratioX, float ratioY, int width, int height)
        {
            RescaleViewports(ratioX, ratioY);
            ResizeRenderTargets(width, height);
        });
    // Once however often this is initialised (a tool may bring graphics up before the application
    // takes it over): Shutdown removes one handler.
    EventHandler::Instance()->Unregister<GraphicsManager, ObjectDeletedEvent>(
        this, &GraphicsManager::OnObjectDeleted);
    EventHandler::Instance()->Register<GraphicsManager, ObjectDeletedEvent>(
        this, &GraphicsManager::OnObjectDeleted);
    loadingPresenter = std::make_unique<LoadingScreenPresenter>();
    LoadingScreen::SetPresenter(loadingPresenter.get());
}

void GraphicsManager::Shutdown()
{
    LoadingScreen::SetPresenter(nullptr);
    loadingPresenter.reset();
    EventHandler::Instance()->Unregister<GraphicsManager, ObjectDeletedEvent>(
        this, &GraphicsManager::OnObjectDeleted);
    WindowManager::Instance()->SetResizeListener(nullptr);
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
    DebugLines::Clear();
    // What graphics owns goes while the context is surely current. The window (and the context with
    // it) is closed by the systems shut down after this one: from here on GL objects are left to die
    // with the context rather than deleted through one that may be gone.
    screenObject.reset();
    renderTargetA.reset();
    renderTargetB.reset();
    spriteBatch.Release();
    hiddenParts.Release();
    passes.Release();
    GLContext::SetAvailable(false);
    hasContext = false;
}

void GraphicsManager::ResizeRenderTargets(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
    if (renderTargetA)
        renderTargetA->Resize(width, height);
    if (renderTargetB)
        renderTargetB->Resize(width, height);
}

void GraphicsManager::OnObjectDeleted(const ObjectDeletedEvent& event)
{
    if (!event.object || !event.object->GetType()->DerivesFrom(&Space::typeRecord))
        return;
    // Its components die after the space's own lists: they must not reach back into them.
    auto* space = static_cast<Space*>(event.object);
    passes.ForgetSpace(space);
    for (RenderComp* component : space->renderComponents)
        component->ForgetSpace();
    for (Camera* camera : space->cameras)
        camera->ForgetSpace();
}

void GraphicsManager::CorrectAspect(Camera& camera)
{
    if (const Window* window = WindowManager::Instance()->mainWindow; window && camera.transform)
    {
        const float aspect = window->height / window->width;
        const float previous = window->previousHeight / window->previousWidth;
        // A previous size of zero gives NaN, which never equals: it counts as a change.
        if (!(aspect == previous))
        {
            camera.transform->local.scaleY = camera.transform->local.scaleX * aspect;
            // Set while drawing, not by a step: the new shape is drawn at once, not blended into.
            camera.transform->stepPose.scaleY = camera.transform->stepPose.scaleX * aspect;
        }
    }
}

void GraphicsManager::BindSceneFramebuffer() const
{
    sampler.BindSceneFramebuffer(renderTargetA.get());
}

void GraphicsManager::PrepareScratch(Vec2 start, Vec2 end)
{
    sampler.PrepareScratch(renderTargetB.get(), start, end);
}

bool GraphicsManager::ScratchClearUnder(Vec2 start, Vec2 end) const
{
    return sampler.ScratchClearUnder(start, end);
}

void GraphicsManager::PrepareSceneSample(Vec2 start, Vec2 end, int margin)
{
    sampler.PrepareSceneSample(renderTargetA.get(), renderTargetB.get(), windowWidth, windowHeight, start, end,
                               margin);
}

void GraphicsManager::DrawDebugOverlay()
{
    debugSegmentsDrawn = 0;
    if (!DebugLines::Shown())
        return;
    // The main camera when there is one, else the first camera of the scene: lines are always seen.
    const Camera* camera = Scene::Instance()->mainCamera;
    for (auto space = Scene::Instance()->spaces.begin(); !camera && space != Scene::Instance()->spaces.end();
         ++space)
        if (!(*space)->cameras.empty())
            camera = *(*space)->cameras.begin();
    if (!camera)
        return;
    const auto viewport = camera->GetViewport();
    if (!viewport)
        return;
    glScissor(static_cast<GLint>(viewport->x), static_cast<GLint>(viewport->y),
              static_cast<GLsizei>(viewport->width), static_cast<GLsizei>(viewport->height));
    glViewport(static_cast<GLint>(viewport->x), static_cast<GLint>(viewport->y),
               static_cast<GLsizei>(viewport->width), static_cast<GLsizei>(viewport->height));
    debugSegmentsDrawn = debugLines.Draw(camera->GetViewProjection());
}

bool GraphicsManager::DrawUnlessStill(bool quiet)
{
    const bool keepable = hasContext && renderTargetA && renderTargetB && !captureFrames &&
                          !alwaysThroughTarget;
    const float seconds = static_cast<float>(FrameRateController::Instance()->stepTime);
    if (quiet && keepable && still.Unchanged(Scene::Instance(), windowWidth, windowHeight, seconds))
    {
        still.AdvanceUndrawn(Scene::Instance(), seconds);
        DebugLines::Clear();
        ++framesKept;
        return false;
    }
    // The look is taken only of frames the frame loop draws (it costs a pass over every renderer):
    // other callers of Update never keep a frame.
    lookWanted = keepable;
    Update();
    lookWanted = false;
    return true;
}

void GraphicsManager::Update()
{
    if (InputManager::Instance()->IsTriggered(DebugOverlayKey))
        DebugLines::SetEnabled(!DebugLines::Enabled());
    if (!hasContext || !renderTargetA || !renderTargetB)
    {
        DebugLines::Clear();
        // Nothing indexes poses without drawing.
        TransformComp::ForgetStillMoves();
        passes.MissAllMoves();
        return;
    }
    for (Space* space : Scene::Instance()->spaces)
            for (Camera* camera : space->cameras)
                if (camera->IsEnabled())
                    CorrectAspect(*camera);
    // The scene is drawn straight into the window; what reads it back copies the part it reads.
    sampler.BeginFrame(alwaysThroughTarget);
    const Viewport* first = CameraPasses::FirstViewport();
    // The first camera's viewport clears the whole frame itself when it covers it and is due.
    const bool clearedByViewport =
        first && first->clearEveryFrame && !first->cleared && ScreenCopy::CoversWindow(*first, windowWidth, windowHeight);
    BindSceneFramebuffer();
    if (!clearedByViewport)
        SceneSampler::ClearWhole(windowWidth, windowHeight, renderTargetA->clearRed, renderTargetA->clearGreen,
                   renderTargetA->clearBlue);
    passes.BeginFrame(framesDrawn);
    RenderComp::BeginDrawPass();
    spriteBatch.BeginFrame();
    RenderState::BeginPass();
    passes.Plan();
    passes.DrawAll();
    spriteBatch.EndFrame();
    // Orders of spaces not drawn for a while are dropped.
    passes.EndFrame();
    RenderState::EndPass();
    DrawDebugOverlay();
    DebugLines::Clear();

    if (sampler.ThroughTarget())
        ScreenCopy::Draw(screenObject.get(), windowWidth, windowHeight);
    // Marked after the full-screen pass, which shares the main viewport: marked before it, that pass
    // would take the main viewport's clear and the scene would never be cleared to its colour.
    const auto table = ResourceManager::Instance()->cache.find(Viewport::typeRecord.name);
    if (table != ResourceManager::Instance()->cache.end())
        for (auto& [path, resource] : table->second)
            if (auto* viewport = dynamic_cast<Viewport*>(resource.get());
                viewport && viewport->clearEveryFrame)
                viewport->cleared = false;
    if (captureFrames)
    {
        capturedFrame.resize(static_cast<size_t>(windowWidth) * static_cast<size_t>(windowHeight) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, capturedFrame.data());
    }
    Platform::Get().SwapBuffers();
    ++framesDrawn;
    if (lookWanted)
        still.Drawn(Scene::Instance(), windowWidth, windowHeight);
    else
        still.Forget();
}

} // namespace Engine
