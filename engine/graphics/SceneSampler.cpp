/*
 * Decides which framebuffer a frame's scene goes to and readies the two render targets for
 * renderers that read what is already drawn. BeginFrame must come first in each frame, since it
 * resets the clear flag, the drawn rectangle and the counters. PrepareSceneSample then makes A
 * hold the scene near the reader, by a blit from the window unless the scene is drawn into A
 * already, and goes through PrepareScratch to clear B at its first use and widen its drawn
 * rectangle.
 */
#include "engine/graphics/SceneSampler.h"

#include "engine/resources/RenderedTexture.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>

namespace Engine
{

// The scissor rectangle limits glClear, so it is opened to the whole area first. Viewport and
// scissor stay that way on return; only the depth mask is put back.
void SceneSampler::ClearWhole(int width, int height, float red, float green, float blue)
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

void SceneSampler::BeginFrame(bool drawThroughTarget)
{
    throughTarget = drawThroughTarget;
    scratchCleared = false;
    // Low above high marks an empty rectangle, which ScratchClearUnder reports as clear
    // everywhere.
    scratchLow = {1.0f, 1.0f};
    scratchHigh = {0.0f, 0.0f};
    snapshots = 0;
    snapshotPixels = 0;
}

void SceneSampler::BindSceneFramebuffer(const RenderedTexture* targetA) const
{
    if (throughTarget && targetA)
        targetA->BindFramebuffer();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneSampler::PrepareScratch(const RenderedTexture* targetB, Vec2 start, Vec2 end)
{
    if (!targetB)
        return;
    if (!scratchCleared)
    {
        targetB->BindFramebuffer();
        ClearWhole(static_cast<int>(targetB->width), static_cast<int>(targetB->height), targetB->clearRed,
                   targetB->clearGreen, targetB->clearBlue);
        scratchCleared = true;
    }
    // One bounding rectangle covers everything drawn so far, so the gap between two distant
    // rectangles counts as drawn too. The corners may come in either order.
    scratchLow = {std::min({scratchLow.x, start.x, end.x}), std::min({scratchLow.y, start.y, end.y})};
    scratchHigh = {std::max({scratchHigh.x, start.x, end.x}), std::max({scratchHigh.y, start.y, end.y})};
}

bool SceneSampler::ScratchClearUnder(Vec2 start, Vec2 end) const
{
    return !(scratchLow.x <= scratchHigh.x && scratchLow.y <= scratchHigh.y) ||
           std::max(start.x, end.x) < scratchLow.x || std::min(start.x, end.x) > scratchHigh.x ||
           std::max(start.y, end.y) < scratchLow.y || std::min(start.y, end.y) > scratchHigh.y;
}

void SceneSampler::PrepareSceneSample(const RenderedTexture* targetA, const RenderedTexture* targetB,
                                      int windowWidth, int windowHeight, Vec2 start, Vec2 end, int margin)
{
    if (!targetA || !targetB)
        return;
    // What reads the scene draws into B over its rectangle and what its program reads around it.
    const Vec2 reach{static_cast<float>(margin + 1) / static_cast<float>(std::max(windowWidth, 1)),
                     static_cast<float>(margin + 1) / static_cast<float>(std::max(windowHeight, 1))};
    // The reach is the margin plus one pixel as a fraction of the window: a margin of 2 in a
    // window 800 wide gives 3 / 800 = 0.00375 on each side.
    PrepareScratch(targetB, {std::min(start.x, end.x) - reach.x, std::min(start.y, end.y) - reach.y},
                   {std::max(start.x, end.x) + reach.x, std::max(start.y, end.y) + reach.y});
    if (throughTarget)
    {
        // The scene is already in A, so nothing is copied and A stays bound for the draws that
        // follow.
        targetA->BindFramebuffer();
        return;
    }
    // Only the window's rectangle under the sampler (and what its program reads around it) is copied.
    const auto width = static_cast<float>(windowWidth);
    const auto height = static_cast<float>(windowHeight);
    // Edges are rounded outwards, widened and cut to the window. With a width of 800, x from 0.25
    // to 0.5 and a margin of 2, x0 is 200 - 3 = 197 and x1 is 400 + 3 = 403.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(start.x, end.x) * width)) - margin - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(start.y, end.y) * height)) - margin - 1);
    const int x1 =
        std::min(windowWidth, static_cast<int>(std::ceil(std::max(start.x, end.x) * width)) + margin + 1);
    const int y1 =
        std::min(windowHeight, static_cast<int>(std::ceil(std::max(start.y, end.y) * height)) + margin + 1);
    // A rectangle wholly outside the window ends up with x0 >= x1 or y0 >= y1 and is not copied or
    // counted.
    if (x0 < x1 && y0 < y1)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetA->framebuffer);
        // A blit is cut by the scissor rectangle: the camera's viewport must not clip the copy.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glEnable(GL_SCISSOR_TEST);
        ++snapshots;
        snapshotPixels += static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace Engine
