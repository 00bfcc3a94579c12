#pragma once
#include "engine/core/IBase.h"

#include <string>

namespace Engine
{

/// The main window's bookkeeping: title, client size, windowed position and full-screen state.
/// Sizes are client pixels; the previous size is the one before the last change.
class Window : public IBase
{
    ENGINE_TYPE(Engine::Window, IBase)
  public:
    /// The client size a new main window opens with.
    static constexpr float DefaultWidth = 960.0f;
    static constexpr float DefaultHeight = 540.0f;

    /// Switches between windowed and desktop full-screen mode.
    void ToggleFullscreen();
    /// Leaves full screen with the given client size, at the remembered position (or the current
    /// one, remembered first, when rememberPosition is set).
    void SetWindowed(bool rememberPosition, float newWidth, float newHeight);

    bool fullscreen = false;
    float positionX = 0.0f;
    float positionY = 0.0f;
    float width = DefaultWidth;
    float height = DefaultHeight;
    float previousWidth = 0.0f;
    float previousHeight = 0.0f;
    std::string title = "Oremba";
};

} // namespace Engine
