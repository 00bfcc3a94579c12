#pragma once
#include "engine/core/Matrix4.h"
#include "engine/graphics/RenderOrders.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class Camera;
class HiddenParts;
class RenderComp;
class Space;
class SpriteBatch;
class Viewport;

/// The frame's camera passes: every enabled camera of every space in scene order, each drawing what
/// its space's sprite index says may be in view, opaque sprites first (nearest first, writing depth),
/// then everything else in the painter's order at its own depth, cut where later opaque parts hide it.
/// Draws through the sprite batch and the hidden-part cutting it is given, which outlive it.
class CameraPasses
{
  public:
    CameraPasses(SpriteBatch& batch, HiddenParts& hidden);

    /// Starts the frame numbered `frame`: its figures restart and depths count from the far plane.
    void BeginFrame(uint64_t frame);
    /// The frame's camera passes in draw order, and for each (last to first) what it visits and what
    /// of its sprites later passes hide.
    void Plan();
    /// Draws every planned pass in order.
    void DrawAll();
    /// After the frame is drawn: forgets the orders of spaces not drawn for a while.
    void EndFrame() { orders.EndFrame(frame); }
    /// A frame went undrawn (no context): every order's index is built again when next drawn.
    void MissAllMoves() { orders.MissAllMoves(); }
    void ForgetSpace(const Space* space) { orders.Forget(space); }
    void Release() { orders.Clear(); }

    /// Draws of components that draw themselves left out in the frame because nothing of them was in view.
    size_t UnseenLeftOut() const { return unseenLeftOut; }
    /// Render components the frame's passes visited.
    size_t ComponentsVisited() const { return componentsVisited; }

    /// The camera's viewport, or the main one when its own is gone (null when there is none).
    static std::shared_ptr<Viewport> ViewportOf(Camera& camera);
    /// The viewport of the scene's first enabled camera, or null.
    static Viewport* FirstViewport();
    /// Sets scissor and viewport to the rectangle and clears it once per frame.
    static void UseViewport(Viewport& viewport);
    /// The depth of the index-th component drawn in a frame: later ones nearer.
    static float DepthOf(size_t index);

  private:
    void RenderCamera(size_t pass);
    /// The positions of the copy's order a pass through this view visits (ascending); returns how many
    /// sprites the index left out.
    size_t Visit(RenderOrders::Copy& copy, const Matrix4& viewProjection, std::vector<uint32_t>& positions);
    /// Draws the component at the normalised depth given (its place in the frame's draw order).
    void DrawComponent(RenderComp& component, const Matrix4& viewProjection, float depth);
    /// The same for the pass's visited position k, drawing only what later opaque parts leave of it.
    void DrawVisited(size_t k, RenderComp& component, const Matrix4& viewProjection, float depth);
    /// Draws the pass's opaque sprites nearest first, with depth writes, and marks them in drawnAhead.
    /// Visits only the positions of `order` listed in `visit` (ascending).
    void DrawOpaqueFrontToBack(const std::vector<RenderComp*>& order, const std::vector<uint32_t>& visit,
                               const Matrix4& viewProjection, size_t firstDepth);

    SpriteBatch& spriteBatch;
    HiddenParts& hiddenParts;
    RenderOrders orders;
    struct Pass
    {
        Space* space = nullptr;
        Camera* camera = nullptr;
        Matrix4 viewProjection;
        std::vector<uint32_t> visit; // the positions in the order the pass visits
        size_t leftOut = 0;
        uint64_t generation = 0;
        bool planned = false;
    };
    std::vector<Pass> passes; // the first passCount are this frame's
    size_t passCount = 0;
    size_t currentPass = 0;
    std::vector<unsigned char> drawnAhead; // of the pass's visited positions: drawn by the opaque pass
    uint64_t frame = 0;
    size_t depthIndex = 0; // components placed in depth so far this frame
    size_t unseenLeftOut = 0;
    size_t componentsVisited = 0;
};

} // namespace Engine
