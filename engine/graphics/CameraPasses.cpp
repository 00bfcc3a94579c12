#include "engine/graphics/CameraPasses.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/HiddenParts.h"
#include "engine/graphics/LightSpriteComp.h"
#include "engine/graphics/RenderComp.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Viewport.h"

#include <GL/glew.h>
#include <algorithm>

namespace Engine
{

namespace
{
/// The renderers that bind through RenderState; every other one may leave any state behind it.
bool SharesRenderState(const RenderComp& component)
{
    const TypeRecord* type = component.GetType();
    return type == &Sprite::typeRecord || type == &SpriteAnimation::typeRecord ||
           type == &LightSpriteComp::typeRecord;
}
} // namespace

CameraPasses::CameraPasses(SpriteBatch& batch, HiddenParts& hidden) : spriteBatch(batch), hiddenParts(hidden)
{
}

void CameraPasses::BeginFrame(uint64_t frameNumber)
{
    frame = frameNumber;
    depthIndex = 0;
    unseenLeftOut = 0;
    componentsVisited = 0;
}

void CameraPasses::UseViewport(Viewport& viewport)
{
    glEnable(GL_SCISSOR_TEST);
    const auto x = static_cast<GLint>(viewport.x);
    const auto y = static_cast<GLint>(viewport.y);
    const auto width = static_cast<GLsizei>(viewport.width);
    const auto height = static_cast<GLsizei>(viewport.height);
    glScissor(x, y, width, height);
    glViewport(x, y, width, height);
    if (!viewport.cleared)
    {
        const Color& c = viewport.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewport.cleared = true;
    }
}

std::shared_ptr<Viewport> CameraPasses::ViewportOf(Camera& camera)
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

Viewport* CameraPasses::FirstViewport()
{
    for (Space* space : Scene::Instance()->spaces)
        for (Camera* camera : space->cameras)
            if (camera->IsEnabled())
                return ViewportOf(*camera).get();
    return nullptr;
}

size_t CameraPasses::Visit(RenderOrders::Copy& copy, const Matrix4& viewProjection,
                           std::vector<uint32_t>& positions)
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

void CameraPasses::Plan()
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
        RenderOrders::Copy& copy = orders.Of(*pass.space, frame);
        pass.leftOut = Visit(copy, pass.viewProjection, pass.visit);
        pass.generation = RenderComp::OrderGeneration();
        pass.planned = true;
        hiddenParts.Gather(p, copy.order, pass.visit, pass.viewProjection,
                           {viewport->x, viewport->y, viewport->width, viewport->height});
    }
    hiddenParts.Upload();
}

void CameraPasses::DrawAll()
{
    for (size_t p = 0; p < passCount; ++p)
        RenderCamera(p);
}

void CameraPasses::RenderCamera(size_t p)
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
    RenderOrders::Copy& copy = orders.Of(space, frame);
    const std::vector<RenderComp*>& order = copy.order;
    // What was planned holds while no draw before this pass changed a render set or the view.
    if (!pass.planned || pass.generation != RenderComp::OrderGeneration() ||
        pass.viewProjection.m != viewProjection.m)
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

void CameraPasses::DrawOpaqueFrontToBack(const std::vector<RenderComp*>& order,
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

float CameraPasses::DepthOf(size_t index)
{
    // From the far plane towards the near one, a step apart that a 16-bit depth buffer still tells
    // apart; past the last step everything shares the nearest depth and keeps the painter's order.
    constexpr float Step = 1.0f / 16384.0f;
    const float depth = 1.0f - Step * static_cast<float>(index + 1);
    return std::max(depth, -1.0f + Step);
}

void CameraPasses::DrawComponent(RenderComp& component, const Matrix4& viewProjection, float depth)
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

void CameraPasses::DrawVisited(size_t k, RenderComp& component, const Matrix4& viewProjection, float depth)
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

} // namespace Engine
