#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"
#include "engine/platform/PlatformMessage.h"
#include "engine/window/Window.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine
{

/// Owns the main window: creates it centred on the desktop, pumps its messages once per frame into
/// the input manager, and follows close, resize and double-click. Also creates the OpenGL context.
class WindowManager : public ISystem, public ISingleton<WindowManager>
{
    ENGINE_TYPE(Engine::WindowManager, ISystem)
  public:
    /// Told the rescale ratios and the new client size in whole pixels after every accepted resize.
    using ResizeListener = std::function<void(float ratioX, float ratioY, int width, int height)>;

    ~WindowManager() override;
    /// Records the main window (the OS window itself appears in Initialize).
    Window* CreateMainWindow();
    void Initialize() override;
    void Shutdown() override;
    void Update() override;
    std::string GetName() const override { return "WindowManager"; }

    /// Creates the OpenGL 3.3 context on the main window; shows the failure's message and returns false.
    bool CreateRenderContext();
    void SetResizeListener(ResizeListener listener) { resizeListener = std::move(listener); }
    /// Rescales by the window's size change and tells the listener (used by Window and resizes).
    void NotifyResized(const Window& window);
    /// The window procedure: everything a message does to the engine's state.
    void HandleMessage(const PlatformMessage& message);

    std::map<std::string, std::unique_ptr<Window>> windows;
    Window* mainWindow = nullptr;
    bool windowOpen = false;
    /// The window has the keyboard; cleared by FocusLost, set by FocusGained.
    bool focused = true;
    /// The window is minimised (it reported a zero client size); set back by any real size.
    bool minimised = false;
    /// Messages the last Update handled.
    uint32_t messagesPumped = 0;
    /// Set when focus was lost or gained during a pump; the frame loop takes them (and clears them).
    bool focusLost = false;
    bool focusGained = false;

  private:
    ResizeListener resizeListener;
};

} // namespace Engine
