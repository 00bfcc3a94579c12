#pragma once
#include "engine/core/Vec2.h"

#include <cstddef>

namespace Engine
{

class RenderedTexture;

/// Where a frame's scene is drawn (straight into the window, or into render target A to be copied
/// onto it), and what the renderers that read the drawn scene need from the two render targets:
/// the window's rectangle under a reader copied into A, B cleared once a frame and the part of it
/// drawn into tracked. Screen rectangles are in scene target texture coordinates (0 to 1). The
/// targets are the graphics manager's, passed in on each call; any of them may be null.
class SceneSampler
{
  public:
    /// Starts a frame drawn through render target A when `throughTarget`, else straight into the window.
    void BeginFrame(bool throughTarget);
    bool ThroughTarget() const { return throughTarget; }
    /// Binds the framebuffer this frame's scene is drawn into: the window's, or `targetA`'s.
    void BindSceneFramebuffer(const RenderedTexture* targetA) const;
    /// `targetB` is cleared if it has not been this frame, and the rectangle marked as drawn in it.
    void PrepareScratch(const RenderedTexture* targetB, Vec2 start, Vec2 end);
    /// True when nothing has been drawn into render target B this frame over the rectangle.
    bool ScratchClearUnder(Vec2 start, Vec2 end) const;
    /// `targetA` is made to hold the scene over the rectangle and `margin` pixels around it (of a
    /// window of the size given), and B is prepared as by PrepareScratch over the same reach. Leaves
    /// the default framebuffer bound when the scene is drawn straight into the window.
    void PrepareSceneSample(const RenderedTexture* targetA, const RenderedTexture* targetB, int windowWidth,
                            int windowHeight, Vec2 start, Vec2 end, int margin);
    /// Copies of the window into render target A this frame made, and the pixels they copied.
    size_t Snapshots() const { return snapshots; }
    size_t SnapshotPixels() const { return snapshotPixels; }

    /// Clears the bound framebuffer's whole area (colour with alpha 0, depth to 1).
    static void ClearWhole(int width, int height, float red, float green, float blue);

  private:
    bool throughTarget = false;
    bool scratchCleared = false;
    Vec2 scratchLow{1.0f, 1.0f}; // the screen rectangle drawn into render target B this frame
    Vec2 scratchHigh{0.0f, 0.0f};
    size_t snapshots = 0;
    size_t snapshotPixels = 0;
};

} // namespace Engine
