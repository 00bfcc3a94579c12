#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vec2.h"
#include "engine/graphics/CameraPasses.h"
#include "engine/graphics/DebugLineRenderer.h"
#include "engine/graphics/HiddenParts.h"
#include "engine/graphics/SceneSampler.h"
#include "engine/graphics/SpriteBatch.h"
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
    size_t UnseenLeftOut() const { return passes.UnseenLeftOut(); }
    /// While on, every presented frame is also kept in memory (screenshots, tests): RGBA rows from
    /// the bottom of the window up.
    void SetFrameCapture(bool on) { captureFrames = on; }
    bool IsCapturingFrames() const { return captureFrames; }
    const std::vector<unsigned char>& CapturedFrame() const { return capturedFrame; }
    /// True when the last frame was drawn into render target A and copied to the window; false when it
    /// was drawn straight into the window (always, unless SetAlwaysThroughTarget is on).
    bool DrewThroughTarget() const { return sampler.ThroughTarget(); }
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
    size_t SceneSnapshots() const { return sampler.Snapshots(); }
    size_t SnapshotPixels() const { return sampler.SnapshotPixels(); }
    /// Render components the last frame's camera passes visited (what their sprite indexes said may
    /// be in view, and everything that is not indexed).
    size_t ComponentsVisited() const { return passes.ComponentsVisited(); }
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
    /// Keeps the camera's view as wide as it was and its height to the window's aspect after a resize.
    static void CorrectAspect(Camera& camera);
    void DrawDebugOverlay();
    void OnObjectDeleted(const ObjectDeletedEvent& event);

    std::unique_ptr<LoadingScreenPresenter> loadingPresenter;
    DebugLineRenderer debugLines;
    SpriteBatch spriteBatch;
    HiddenParts hiddenParts;
    CameraPasses passes{spriteBatch, hiddenParts};
    size_t debugSegmentsDrawn = 0;
    uint64_t framesDrawn = 0;
    uint64_t framesKept = 0;
    StillFrame still;
    bool lookWanted = false;
    bool captureFrames = false;
    SceneSampler sampler;
    bool alwaysThroughTarget = false;
    std::vector<unsigned char> capturedFrame;
};

} // namespace Engine
