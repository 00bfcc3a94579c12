#include "engine/graphics/GraphicsManager.h"

#include "engine/core/KeyCodes.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/LightSpriteComp.h"
#include "engine/graphics/LoadingScreenPresenter.h"
#include "engine/graphics/RenderComp.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/Factory.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/Window.h"
#include "engine/window/WindowManager.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
constexpr const char* DefaultMeshPaths[] = {"./data/Meshes/Basic.mesh", "./data/Meshes/Line.mesh"};
constexpr const char* DefaultTexturePaths[] = {
    "./data/Textures/Basic.png",
    "./data/Textures/UI/UI_Rigid.png",
    "./data/Textures/UI/UI_Bouncy.png",
    "./data/Textures/UI/UI_Chain.png",
    "./data/Textures/UI/UI_Cross.png",
    "./data/Textures/UI/UI_RigidClick.png",
    "./data/Textures/UI/UI_BouncyClick.png",
    "./data/Textures/UI/UI_ChainClick.png",
    "./data/Textures/UI/UI_CrossClick.png",
    "./data/Textures/UI/FX_RigidLine.png",
    "./data/Textures/UI/FX_BouncyLine.png",
    "./data/Textures/UI/FX_ChainLine.png",
    "./data/Textures/UI/FX_RigidLineActivated.png",
    "./data/Textures/UI/FX_BouncyLineActivated.png",
    "./data/Textures/UI/FX_ChainLineActivated.png",
    "./data/Textures/UI/FX_RigidLineContourADD.png",
    "./data/Textures/UI/FX_BouncyLineContourADD.png",
    "./data/Textures/UI/FX_ChainLine_ContourAdd.png",
    "./data/Textures/UI/CircleTextureRigid.png",
};
constexpr const char* DefaultProgramPaths[] = {
    "./data/Shaders/Basic.program",
    "./data/Shaders/Texture.program",
    "./data/Shaders/Texture_modulation.program",
    "./data/Shaders/TextureAtlas.program",
    "./data/Shaders/Particles.program",
    "./data/Shaders/MultiMesh.program",
    "./data/Shaders/MultiMeshGlow.program",
    "./data/Shaders/ChainInstanced.program",
};
constexpr const char* ScreenProgramPath = "./data/Shaders/Texture.program";
constexpr const char* MainViewportPath = "./data/Viewports/Main.viewport";
constexpr uint32_t DebugOverlayKey = Key::Function(2);
/// Frames a space's render order copy (and its sprite index) is kept while the space is not drawn.
constexpr uint64_t UnusedOrderFrames = 120;

/// Clears the bound framebuffer's whole area (colour with alpha 0, depth to 1).
void ClearWhole(int width, int height, float red, float green, float blue)
{
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glClearColor(red, green, blue, 0.0f);
    glClearDepth(1.0);
    // A clear writes depth only while depth writes are on (they are off for most of a pass).
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(depthWrites);
}

void ClearTarget(const RenderedTexture& target)
{
    target.BindFramebuffer();
    ClearWhole(static_cast<int>(target.width), static_cast<int>(target.height), target.clearRed,
               target.clearGreen, target.clearBlue);
}

bool CoversWindow(const Viewport& viewport, int width, int height)
{
    return static_cast<int>(viewport.x) <= 0 && static_cast<int>(viewport.y) <= 0 &&
           static_cast<int>(viewport.x) + static_cast<int>(viewport.width) >= width &&
           static_cast<int>(viewport.y) + static_cast<int>(viewport.height) >= height;
}

/// The renderers that bind through RenderState; every other one may leave any state behind it.
bool SharesRenderState(const RenderComp& component)
{
    // Exact types are compared, not base classes. A ComplexSprite, though derived from Sprite,
    // does not match, since it binds programs and textures directly.
    const TypeRecord* type = component.GetType();
    return type == &Sprite::typeRecord || type == &SpriteAnimation::typeRecord ||
           type == &LightSpriteComp::typeRecord;
}

Matrix4 Scale(float x, float y)
{
    Matrix4 m;
    m(0, 0) = x;
    m(1, 1) = y;
    return m;
}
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
    // Start-up goes on without a context; Update then skips all drawing.
    hasContext = WindowManager::Instance()->CreateRenderContext();
    // Destructors of GL owners such as ChainSprite ask this flag before they delete anything.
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
        // Equal depth passes, so of two components at the same depth the later one is drawn over
        // the earlier.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_SCISSOR_TEST);
    }
    // Comes before BuildScreenObject, which asks the factory for a Sprite and a Camera.
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
    LoadDefaults();
    renderTargetA = std::make_shared<RenderedTexture>();
    renderTargetB = std::make_shared<RenderedTexture>();
    renderTargetA->Create(windowWidth, windowHeight);
    renderTargetB->Create(windowWidth, windowHeight);
    BuildScreenObject();
    if (hasContext)
    {
        spriteBatch.Prepare();
        glActiveTexture(GL_TEXTURE0);
    }
    // The listener captures this object, so Shutdown has to take it away again.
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

void GraphicsManager::LoadDefaults()
{
    ResourceManager* resources = ResourceManager::Instance();
    // The lists are emptied first, so that a repeated Initialize does not double their entries.
    resources->DefaultMeshes.clear();
    resources->DefaultTextures.clear();
    resources->DefaultPrograms.clear();
    for (const char* path : DefaultMeshPaths)
        resources->DefaultMeshes.push_back(resources->Load(path));
    for (const char* path : DefaultTexturePaths)
        resources->DefaultTextures.push_back(resources->Load(path));
    for (const char* path : DefaultProgramPaths)
        resources->DefaultPrograms.push_back(resources->Load(path));
}

// Builds a private object that belongs to no space, so RenderSpace never meets it; DrawScreenPass
// draws it by hand. Its sprite samples target A, and its camera looks through the main viewport.
void GraphicsManager::BuildScreenObject()
{
    screenObject.reset(Factory::Instance()->CreateGameObject(""));
    if (!screenObject)
        return;
    screenObject->saveEnabled = false;
    auto* transform = Factory::Instance()->AddComponent<TransformComp>(screenObject.get());
    auto* sprite = Factory::Instance()->AddComponent<Sprite>(screenObject.get());
    auto* camera = Factory::Instance()->AddComponent<Camera>(screenObject.get());
    if (!transform || !sprite || !camera)
        return;
    // The window size set here cancels out in DrawScreenPass: the camera divides by this scale and
    // the quad is multiplied by it, so at a width of 800 it is 2 / 800 * 800 = 2. The quad
    // therefore still fills the view after a resize, though this transform is not updated.
    transform->local = {0.0f, 0.0f, static_cast<float>(windowWidth), static_cast<float>(windowHeight), 0.0f};
    sprite->SetTexture(renderTargetA);
    sprite->SetMesh(ResourceReference::Cached<Mesh>(DefaultMeshPaths[0]));
    sprite->SetProgram(ResourceReference::Cached<ProgramShader>(ScreenProgramPath));
    // The copy replaces what is under it.
    sprite->SrcRGB = sprite->SrcAlpha = 1;
    sprite->DstRGB = sprite->DstAlpha = 0;
    sprite->Initialize();
    // Must come before the camera's Initialize, which would otherwise load the main viewport
    // itself and overwrite the scale with the viewport's size in world units.
    camera->SetViewport(ResourceReference::Cached<Viewport>(MainViewportPath));
    camera->Initialize();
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
    renderOrders.clear();
    GLContext::SetAvailable(false);
    hasContext = false;
}

void GraphicsManager::ResizeRenderTargets(int width, int height)
{
    // Update uses these for the window pass and the frame capture, so they must change together
    // with the targets.
    windowWidth = width;
    windowHeight = height;
    if (renderTargetA)
        renderTargetA->Resize(width, height);
    if (renderTargetB)
        renderTargetB->Resize(width, height);
}

void GraphicsManager::OnObjectDeleted(const ObjectDeletedEvent& event)
{
    // The handler hears of every deleted object, but only spaces have lists to clean up.
    if (!event.object || !event.object->GetType()->DerivesFrom(&Space::typeRecord))
        return;
    // Its components die after the space's own lists: they must not reach back into them.
    auto* space = static_cast<Space*>(event.object);
    // A stale copy would hold pointers to dead components, and a new space allocated at the same
    // address would be taken for the old one.
    std::erase_if(renderOrders, [space](const RenderOrderCopy& c) { return c.space == space; });
    for (RenderComp* component : space->renderComponents)
        component->ForgetSpace();
    // With its space forgotten, a camera's later Unregister does nothing instead of erasing from a
    // destroyed set.
    for (Camera* camera : space->cameras)
        camera->ForgetSpace();
}

void GraphicsManager::UseViewport(Viewport& viewport)
{
    glEnable(GL_SCISSOR_TEST);
    const auto x = static_cast<GLint>(viewport.x);
    const auto y = static_cast<GLint>(viewport.y);
    const auto width = static_cast<GLsizei>(viewport.width);
    const auto height = static_cast<GLsizei>(viewport.height);
    // The scissor also confines the clear below to this viewport's rectangle, leaving the rest of
    // the target alone.
    glScissor(x, y, width, height);
    glViewport(x, y, width, height);
    // The first user in a frame clears, and later ones draw over it. Two cameras sharing a
    // viewport thus overlay each other rather than the second wiping out the first.
    if (!viewport.cleared)
    {
        const Color& c = viewport.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewport.cleared = true;
    }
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

std::shared_ptr<Viewport> GraphicsManager::ViewportOf(Camera& camera)
{
    std::shared_ptr<Viewport> viewport = camera.GetViewport();
    if (!viewport)
    {
        // A camera whose viewport was dropped draws into the main viewport rather than nowhere.
        viewport = ResourceReference::Default<Viewport>();
        if (viewport)
            camera.SetViewport(viewport);
    }
    return viewport;
}

size_t GraphicsManager::Visit(RenderOrderCopy& copy, const Matrix4& viewProjection, std::vector<uint32_t>& positions)
{
    const std::vector<RenderComp*>& order = copy.order;
    // Only what may be in view is visited; all of the order when the view cannot be bounded.
    if (spriteBatch.IsEnabled() && copy.index.Visible(viewProjection, positions))
        return copy.index.LeftOut();
    positions.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        positions[i] = static_cast<uint32_t>(i);
    return 0;
}

void GraphicsManager::PlanPasses()
{
    size_t count = 0;
    for (Space* space : Scene::Instance()->spaces)
        for (Camera* camera : space->cameras)
            if (camera->IsEnabled())
            {
                if (count == passes.size())
                    passes.emplace_back();
                Pass& pass = passes[count++];
                pass.space = space;
                pass.camera = camera;
            }
    passCount = count;
    hiddenParts.BeginFrame(passCount);
    if (!spriteBatch.IsEnabled() || !hiddenParts.IsEnabled())
        return;
    // From the last pass drawn to the first: what a later pass draws over an earlier one hides it too.
    for (size_t p = passCount; p-- > 0;)
    {
        Pass& pass = passes[p];
        const std::shared_ptr<Viewport> viewport = ViewportOf(*pass.camera);
        if (!viewport)
            continue;
        pass.viewProjection = pass.camera->GetViewProjection();
        RenderOrderCopy& copy = RenderOrderOf(*pass.space);
        pass.leftOut = Visit(copy, pass.viewProjection, pass.visit);
        pass.generation = RenderComp::OrderGeneration();
        pass.planned = true;
        hiddenParts.Gather(p, copy.order, pass.visit, pass.viewProjection,
                           {viewport->x, viewport->y, viewport->width, viewport->height});
    }
    hiddenParts.Upload();
}

void GraphicsManager::RenderCamera(size_t p)
{
    Pass& pass = passes[p];
    Space& space = *pass.space;
    Camera& camera = *pass.camera;
    const std::shared_ptr<Viewport> viewport = ViewportOf(camera);
    if (!viewport)
        return;
    // A clear writes depth only while depth writes are on.
    glDepthMask(GL_TRUE);
    UseViewport(*viewport);
    const Matrix4 viewProjection = camera.GetViewProjection();
    RenderOrderCopy& copy = RenderOrderOf(space);
    const std::vector<RenderComp*>& order = copy.order;
    // What was planned holds while no draw before this pass changed a render set or the view.
    if (!pass.planned || pass.generation != RenderComp::OrderGeneration() || pass.viewProjection.m != viewProjection.m)
    {
        hiddenParts.Forget(p);
        pass.leftOut = Visit(copy, viewProjection, pass.visit);
    }
    pass.planned = false;
    const std::vector<uint32_t>& visit = pass.visit;
    spriteBatch.CountLeftOut(pass.leftOut);
    componentsVisited += visit.size();
    const size_t firstDepth = depthIndex;
    depthIndex += order.size();
    currentPass = p;
    DrawOpaqueFrontToBack(order, visit, viewProjection, firstDepth);
    // Everything else in order, each at its own depth: hidden where an opaque sprite drawn after it in
    // the order already covers it, and writing no depth of its own.
    glDepthMask(GL_FALSE);
    const uint64_t generation = RenderComp::OrderGeneration();
    for (size_t k = 0; k < visit.size(); ++k)
    {
        const size_t i = visit[k];
        if (RenderComp::OrderGeneration() != generation)
        {
            // A draw changed the render set: go on over the live set from where the pass stands.
            for (auto it = space.renderComponents.upper_bound(order[visit[k - 1]]);
                 it != space.renderComponents.end(); ++it)
                DrawComponent(**it, viewProjection, DepthOf(firstDepth + i));
            break;
        }
        if (!drawnAhead[k])
            DrawVisited(k, *order[i], viewProjection, DepthOf(firstDepth + i));
    }
    spriteBatch.Flush();
    glDepthMask(GL_TRUE);
}

void GraphicsManager::DrawOpaqueFrontToBack(const std::vector<RenderComp*>& order,
                                            const std::vector<uint32_t>& visit, const Matrix4& viewProjection,
                                            size_t firstDepth)
{
    drawnAhead.assign(visit.size(), 0);
    // Nothing after a renderer that reads the scene under it (or may change the render set) is drawn
    // before it. What the index leaves out are plain sprites, which only draw.
    size_t end = 0;
    while (end < visit.size() && order[visit[end]]->OnlyDraws())
        ++end;
    // Opaque sprites first, nearest first, writing depth: the pixels they hide are never shaded.
    spriteBatch.SetOpaquePass(true);
    for (size_t k = end; k-- > 0;)
        if (spriteBatch.IsOpaque(*order[visit[k]]))
        {
            drawnAhead[k] = 1;
            DrawVisited(k, *order[visit[k]], viewProjection, DepthOf(firstDepth + visit[k]));
        }
    spriteBatch.Flush();
    spriteBatch.SetOpaquePass(false);
}

float GraphicsManager::DepthOf(size_t index)
{
    // From the far plane towards the near one, a step apart that a 16-bit depth buffer still tells
    // apart; past the last step everything shares the nearest depth and keeps the painter's order.
    constexpr float Step = 1.0f / 16384.0f;
    const float depth = 1.0f - Step * static_cast<float>(index + 1);
    return std::max(depth, -1.0f + Step);
}

void GraphicsManager::DrawComponent(RenderComp& component, const Matrix4& viewProjection, float depth)
{
    if (!component.IsEnabled())
        return;
    if (spriteBatch.Submit(component, viewProjection, depth))
        return;
    const Matrix4 matrix = SpriteBatch::AtDepth(component.ModelViewProjection(viewProjection), depth);
    if (component.UnseenWith(matrix))
    {
        ++unseenLeftOut;
        return;
    }
    // What draws itself comes after everything gathered before it.
    spriteBatch.Flush();
    component.Render(matrix);
    if (!SharesRenderState(component))
        RenderState::Invalidate();
}

void GraphicsManager::DrawVisited(size_t k, RenderComp& component, const Matrix4& viewProjection, float depth)
{
    if (!hiddenParts.IsCut(currentPass, k))
    {
        DrawComponent(component, viewProjection, depth);
        return;
    }
    // Only plain sprites are cut: their draw has no side effect to keep.
    spriteBatch.Flush();
    hiddenParts.Draw(currentPass, k, static_cast<Sprite&>(component),
                     SpriteBatch::AtDepth(component.ModelViewProjection(viewProjection), depth));
}

GraphicsManager::RenderOrderCopy& GraphicsManager::RenderOrderOf(const Space& space)
{
    auto copy = std::find_if(renderOrders.begin(), renderOrders.end(),
                             [&space](const RenderOrderCopy& c) { return c.space == &space; });
    if (copy == renderOrders.end())
    {
        renderOrders.emplace_back();
        copy = std::prev(renderOrders.end());
        copy->space = &space;
        copy->generation = RenderComp::OrderGeneration() + 1;
    }
    if (copy->generation != RenderComp::OrderGeneration() || copy->missedMoves)
    {
        copy->missedMoves = false;
        copy->order.assign(space.renderComponents.begin(), space.renderComponents.end());
        copy->generation = RenderComp::OrderGeneration();
        copy->index.Build(copy->order);
    }
    else if (copy->frame != framesDrawn)
        copy->index.Refresh();
    copy->frame = framesDrawn;
    return *copy;
}

void GraphicsManager::BindSceneFramebuffer() const
{
    if (throughTarget && renderTargetA)
        renderTargetA->BindFramebuffer();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GraphicsManager::PrepareScratch(Vec2 start, Vec2 end)
{
    if (!renderTargetB)
        return;
    if (!scratchCleared)
    {
        ClearTarget(*renderTargetB);
        scratchCleared = true;
    }
    scratchLow = {std::min({scratchLow.x, start.x, end.x}), std::min({scratchLow.y, start.y, end.y})};
    scratchHigh = {std::max({scratchHigh.x, start.x, end.x}), std::max({scratchHigh.y, start.y, end.y})};
}

bool GraphicsManager::ScratchClearUnder(Vec2 start, Vec2 end) const
{
    return !(scratchLow.x <= scratchHigh.x && scratchLow.y <= scratchHigh.y) ||
           std::max(start.x, end.x) < scratchLow.x || std::min(start.x, end.x) > scratchHigh.x ||
           std::max(start.y, end.y) < scratchLow.y || std::min(start.y, end.y) > scratchHigh.y;
}

void GraphicsManager::PrepareSceneSample(Vec2 start, Vec2 end, int margin)
{
    if (!renderTargetA || !renderTargetB)
        return;
    // What reads the scene draws into B over its rectangle and what its program reads around it.
    const Vec2 reach{static_cast<float>(margin + 1) / static_cast<float>(std::max(windowWidth, 1)),
                     static_cast<float>(margin + 1) / static_cast<float>(std::max(windowHeight, 1))};
    PrepareScratch({std::min(start.x, end.x) - reach.x, std::min(start.y, end.y) - reach.y},
                   {std::max(start.x, end.x) + reach.x, std::max(start.y, end.y) + reach.y});
    if (throughTarget)
    {
        renderTargetA->BindFramebuffer();
        return;
    }
    // Only the window's rectangle under the sampler (and what its program reads around it) is copied.
    const auto width = static_cast<float>(windowWidth);
    const auto height = static_cast<float>(windowHeight);
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(start.x, end.x) * width)) - margin - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(start.y, end.y) * height)) - margin - 1);
    const int x1 =
        std::min(windowWidth, static_cast<int>(std::ceil(std::max(start.x, end.x) * width)) + margin + 1);
    const int y1 =
        std::min(windowHeight, static_cast<int>(std::ceil(std::max(start.y, end.y) * height)) + margin + 1);
    if (x0 < x1 && y0 < y1)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, renderTargetA->framebuffer);
        // A blit is cut by the scissor rectangle: the camera's viewport must not clip the copy.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glEnable(GL_SCISSOR_TEST);
        ++sceneSnapshots;
        snapshotPixels += static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Viewport* GraphicsManager::FirstViewport()
{
    for (Space* space : Scene::Instance()->spaces)
        for (Camera* camera : space->cameras)
            if (camera->IsEnabled())
                return ViewportOf(*camera).get();
    return nullptr;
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

void GraphicsManager::DrawScreenPass()
{
    if (!screenObject)
        return;
    auto* camera = screenObject->GetComponent<Camera>();
    auto* sprite = screenObject->GetComponent<Sprite>();
    auto* transform = screenObject->GetComponent<TransformComp>();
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
    UseViewport(*viewport);
    glDisable(GL_DEPTH_TEST);
    // Render target rows run bottom-up: the quad is mirrored to show them the right way round.
    sprite->Render(camera->GetViewProjection() * Scale(transform->local.scaleX, -transform->local.scaleY));
    glEnable(GL_DEPTH_TEST);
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
        for (RenderOrderCopy& copy : renderOrders)
            copy.missedMoves = true;
        return;
    }
    for (Space* space : Scene::Instance()->spaces)
            for (Camera* camera : space->cameras)
                if (camera->IsEnabled())
                    CorrectAspect(*camera);
    // The scene is drawn straight into the window; what reads it back copies the part it reads.
    throughTarget = alwaysThroughTarget;
    scratchCleared = false;
    scratchLow = {1.0f, 1.0f};
    scratchHigh = {0.0f, 0.0f};
    depthIndex = 0;
    sceneSnapshots = 0;
    snapshotPixels = 0;
    const Viewport* first = FirstViewport();
    // The first camera's viewport clears the whole frame itself when it covers it and is due.
    const bool clearedByViewport =
        first && first->clearEveryFrame && !first->cleared && CoversWindow(*first, windowWidth, windowHeight);
    BindSceneFramebuffer();
    if (!clearedByViewport)
        ClearWhole(windowWidth, windowHeight, renderTargetA->clearRed, renderTargetA->clearGreen,
                   renderTargetA->clearBlue);
    unseenLeftOut = 0;
    componentsVisited = 0;
    RenderComp::BeginDrawPass();
    spriteBatch.BeginFrame();
    RenderState::BeginPass();
    PlanPasses();
    for (size_t p = 0; p < passCount; ++p)
        RenderCamera(p);
    spriteBatch.EndFrame();
    // Copies of spaces not drawn for a while are dropped. One kept meanwhile is never read stale: any
    // change of any render set (a component or space gone, a new space at the same address) makes
    // it be copied again before it is used.
    std::erase_if(renderOrders,
                  [this](const RenderOrderCopy& c) { return framesDrawn - c.frame > UnusedOrderFrames; });
    // Every index drawn from this frame has seen the moves of still transforms; the others will be
    // built again when next drawn.
    if (!TransformComp::StillMoves().empty())
    {
        for (RenderOrderCopy& copy : renderOrders)
            copy.missedMoves = copy.missedMoves || copy.frame != framesDrawn;
        TransformComp::ForgetStillMoves();
    }
    RenderState::EndPass();
    DrawDebugOverlay();
    DebugLines::Clear();

    if (throughTarget)
        DrawScreenPass();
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
