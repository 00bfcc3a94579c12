#pragma once
#include "engine/core/Color.h"
#include "engine/resources/IResource.h"

namespace Engine
{

/// A rectangle of the window that cameras draw into, in window pixels (x, y is the lower-left corner),
/// with its clear colour and whether it is cleared every frame. `cleared` tells whether it has been
/// cleared in the current frame. A new viewport covers the whole window.
class Viewport : public IResource
{
    ENGINE_TYPE(Engine::Viewport, IResource)
  public:
    Viewport();

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool clearEveryFrame = true;
    bool cleared = true;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// False when the file could not be opened: references to it take the main viewport.
    bool fileOpened = true;

    bool IsUsable() const { return fileOpened; }
};

/// Multiplies the width and height of every cached viewport by the ratios of the new window size to
/// the previous one; positions stay.
void RescaleViewports(float widthRatio, float heightRatio);

/// The main window's client size in pixels (the default size before the window exists).
void WindowClientSize(float& width, float& height);

} // namespace Engine
