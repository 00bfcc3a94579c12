#pragma once

#include <memory>

namespace Engine
{

class GameObject;
class RenderedTexture;
class Viewport;

/// The full-screen pass of a frame drawn through a render target: an unsaved object with a transform,
/// a sprite showing the target and a camera on the main viewport, drawn into the window with the
/// target's rows turned the right way up, replacing every pixel it covers.
class ScreenCopy
{
  public:
    /// The screen object for a window of the size given, showing `target`; null when the factory
    /// cannot make objects, and without its parts when it cannot make components.
    static std::unique_ptr<GameObject> Build(const std::shared_ptr<RenderedTexture>& target, int width,
                                             int height);
    /// Draws the screen object into the window (the default framebuffer); nothing when it is null or
    /// lacks a part. The window is cleared where its viewport does not reach.
    static void Draw(GameObject* screenObject, int windowWidth, int windowHeight);
    /// True when the viewport covers a window of the size given.
    static bool CoversWindow(const Viewport& viewport, int width, int height);
};

} // namespace Engine
