#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vec2.h"
#include "engine/graphics/DebugLineRenderer.h"
#include "engine/graphics/HiddenParts.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteIndex.h"
#include "engine/graphics/StillFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class Camera;
class GameObject;
class RenderComp;
class LoadingScreenPresenter;
class ObjectDeletedEvent;
class RenderedTexture;
class Space;
class Viewport;

/// Draws a frame: every space of the scene through each of its enabled cameras straight into the
/// window, then presents. A component that reads the drawn scene (a complex sprite, a no-draw zone)
/// first has the window's rectangle under it copied into render target A and draws through render
/// target B back into the window. Each framebuffer a frame uses is cleared once. Creates the
/// rendering context, registers the render components' creators, loads the default meshes, textures
/// and programs, owns the two window-sized render targets and draws the debug-line overlay (F2).
/// Without a context (headless backends) it keeps every resource and object but draws nothing.
/// It listens to object deletions once however often it is initialised, and never after it is deleted.
class GraphicsManager : public ISystem, public ISingleton<GraphicsManager>
{
    ENGINE_TYPE(Engine::GraphicsManager, ISystem)
  public:
    GraphicsManager();
    ~GraphicsManager() override;
    void Initialize() override;
    void Shutdown() override;
    void Update() override;
    std::string GetName() const override { return "GraphicsManager"; }
    /// The frame loop's drawing: when `quiet` (no message came this frame, nothing asked for the
    /// window's contents) and the frame would look exactly like the last one drawn, the window keeps
    /// that picture (no draw, no swap) and the animations take the steps the draw would have given
    /// them; otherwise Update (taking the look of the frame for the next one to compare with).
    /// Returns whether the frame was drawn. Frames captured, drawn through the
    /// target or without a context are always drawn.
    bool DrawUnlessStill(bool quiet);
    /// The next frame is drawn whatever it shows (a scene starts: the window holds the loading screen).
    void DrawNextFrame() { still.Forget(); }
    /// Frames the window kept instead of drawing, since initialisation.
    uint64_t FramesKept() const { return framesKept; }

    std::shared_ptr<RenderedTexture> GetRenderTargetA() const { return renderTargetA; }
    std::shared_ptr<RenderedTexture> GetRenderTargetB() const { return renderTargetB; }
    /// Recreates both render targets at the new client size in pixels.
    void ResizeRenderTargets(int width, int height);
    GameObject* GetScreenObject() const { return screenObject.get(); }
    /// Frames drawn and presented since initialisation.
    uint64_t FramesDrawn() const { return framesDrawn; }
    /// Segments the overlay drew in the last frame (0 while it is off).
    size_t DebugSegmentsDrawn() const { return debugSegmentsDrawn; }
    /// Draws of components that draw themselves (stroke ribbons...) left out in the last frame because
    /// nothing of them was in view (the sprite batch counts its own sprites).
    size_t UnseenLeftOut() const { return unseenLeftOut; }
    /// While on, every presented frame is also kept in memory (screenshots, tests): RGBA rows from
    /// the bottom of the window up.
    void SetFrameCapture(bool on) { captureFrames = on; }
    bool IsCapturingFrames() const { return captureFrames; }
    const std::vector<unsigned char>& CapturedFrame() const { return capturedFrame; }
    /// True when the last frame was drawn into render target A and copied to the window; false when it
    /// was drawn straight into the window (always, unless SetAlwaysThroughTarget is on).
    bool DrewThroughTarget() const { return throughTarget; }
    /// On: every frame is drawn into render target A and copied onto the window with one full-screen
    /// quad (the same picture, more slowly; for comparing pictures).
    void SetAlwaysThroughTarget(bool on) { alwaysThroughTarget = on; }

    /// For a renderer that reads the drawn scene (a complex sprite, a no-draw zone), before it does:
    /// render target A is made to hold the scene over the screen rectangle from `start` to `end` (scene
    /// target texture coordinates, as GetScreenUVWindow gives them) and `margin` pixels around it, and
    /// render target B is cleared if it has not been in this frame. Leaves the default framebuffer
    /// bound when the scene is drawn straight into the window.
    void PrepareSceneSample(Vec2 start, Vec2 end, int margin);
    /// For a renderer that draws into render target B without reading the scene: B is cleared if it
    /// has not been in this frame, and the screen rectangle from `start` to `end` is marked as drawn in it.
    void PrepareScratch(Vec2 start, Vec2 end);
    /// True when nothing has been drawn into render target B this frame over the screen rectangle from
    /// `start` to `end` (it holds its clear colour, alpha 0, there once cleared).
    bool ScratchClearUnder(Vec2 start, Vec2 end) const;
    /// Binds the framebuffer this frame's scene is drawn into: the window's, or render target A's.
    void BindSceneFramebuffer() const;
    /// Copies of the window into render target A the last frame made, and the pixels they copied.
    size_t SceneSnapshots() const { return sceneSnapshots; }
    size_t SnapshotPixels() const { return snapshotPixels; }
    /// Render components the last frame's camera passes visited (what their sprite indexes said may
    /// be in view, and everything that is not indexed).
    size_t ComponentsVisited() const { return componentsVisited; }
    /// Draws runs of alike sprites as instanced draws and leaves out unseen ones (on by default;
    /// off, every component draws itself: the same picture, more slowly). While it is on, a pass
    /// visits only what its space's sprite index says may be in view.
    SpriteBatch& Batch() { return spriteBatch; }
    /// What the last camera pass left out of its sprites under opaque parts of later ones.
    HiddenParts& Hidden() { return hiddenParts; }

    std::unique_ptr<GameObject> screenObject;
    std::shared_ptr<RenderedTexture> renderTargetA;
    std::shared_ptr<RenderedTexture> renderTargetB;
    bool hasContext = false;
    int windowWidth = 960;
    int windowHeight = 540;

  private:
    void LoadDefaults();
    void BuildScreenObject();
    struct RenderOrderCopy;
    /// The frame's camera passes in draw order, and for each (last to first) what it visits and what
    /// of its sprites later passes hide.
    void PlanPasses();
    void RenderCamera(size_t pass);
    /// The positions of the copy's order a pass through this view visits (ascending); returns how many
    /// sprites the index left out.
    size_t Visit(RenderOrderCopy& copy, const Matrix4& viewProjection, std::vector<uint32_t>& positions);
    /// Keeps the camera's view as wide as it was and its height to the window's aspect after a resize.
    static void CorrectAspect(Camera& camera);
    /// The camera's viewport, or the main one when its own is gone (null when there is none).
    static std::shared_ptr<Viewport> ViewportOf(Camera& camera);
    /// The viewport of the frame's first camera pass, or null.
    Viewport* FirstViewport();
    /// Draws the component at the normalised depth given (its place in the frame's draw order).
    void DrawComponent(RenderComp& component, const Matrix4& viewProjection, float depth);
    /// The same for the pass's visited position k, drawing only what later opaque parts leave of it.
    void DrawVisited(size_t k, RenderComp& component, const Matrix4& viewProjection, float depth);
    /// Draws the pass's opaque sprites nearest first, with depth writes, and marks them in drawnAhead.
    /// Visits only the positions of `order` listed in `visit` (ascending).
    void DrawOpaqueFrontToBack(const std::vector<RenderComp*>& order, const std::vector<uint32_t>& visit,
                               const Matrix4& viewProjection, size_t firstDepth);
    /// The depth of the index-th component drawn in a frame: later ones nearer.
    static float DepthOf(size_t index);

    void DrawDebugOverlay();
    void DrawScreenPass();
    /// Sets scissor and viewport to the rectangle and clears it once per frame.
    static void UseViewport(Viewport& viewport);
    void OnObjectDeleted(const ObjectDeletedEvent& event);

    std::unique_ptr<LoadingScreenPresenter> loadingPresenter;
    DebugLineRenderer debugLines;
    SpriteBatch spriteBatch;
    HiddenParts hiddenParts;
    struct RenderOrderCopy
    {
        const Space* space = nullptr;
        uint64_t generation = 0;
        uint64_t frame = 0;
        bool missedMoves = false; // still transforms moved while it was not drawn: index again
        std::vector<RenderComp*> order;
        SpriteIndex index; // of `order`, built again with it
    };
    /// The space's render set as a flat list, copied again whenever any render set has changed; its
    /// sprite index is refreshed once a frame.
    RenderOrderCopy& RenderOrderOf(const Space& space);
    std::vector<RenderOrderCopy> renderOrders;
    size_t debugSegmentsDrawn = 0;
    size_t unseenLeftOut = 0;
    size_t componentsVisited = 0;
    uint64_t framesDrawn = 0;
    uint64_t framesKept = 0;
    StillFrame still;
    bool lookWanted = false;
    bool captureFrames = false;
    bool throughTarget = false;
    bool scratchCleared = false;
    Vec2 scratchLow{1.0f, 1.0f}; // the screen rectangle drawn into render target B this frame
    Vec2 scratchHigh{0.0f, 0.0f};
    size_t depthIndex = 0;                 // components placed in depth so far this frame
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
    size_t sceneSnapshots = 0;
    size_t snapshotPixels = 0;
    bool alwaysThroughTarget = false;
    std::vector<unsigned char> capturedFrame;
};

} // namespace Engine
