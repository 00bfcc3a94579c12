#pragma once
#include "engine/platform/IPlatform.h"
#include "engine/platform/sdl/SdlGamepads.h"
#include "engine/platform/sdl/SdlWindow.h"

#include <memory>

struct SDL_Cursor;

namespace Engine
{

/// The game's platform: one SDL2 window with an OpenGL 3.3 core context, its events translated into the
/// messages a Win32 window procedure would receive, the performance counter, the OS cursor and message
/// boxes; game controllers become the same key and mouse messages (GamepadTranslator). SDL's video and event
/// subsystems start with the first window and stop with this object; until then the desktop, window and
/// cursor queries answer zero.
class SdlPlatform final : public IPlatform
{
  public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool CreateMainWindow(const std::string& title, int clientWidth, int clientHeight, int& x,
                          int& y) override;
    void DestroyMainWindow() override;
    bool HasWindow() const override;

    void SetFullscreenMode() override;
    void SetWindowedMode(int x, int y, int clientWidth, int clientHeight) override;
    void GetDesktopSize(int& width, int& height) const override;
    void GetWindowPosition(int& x, int& y) const override;

    bool PollMessage(PlatformMessage& message) override;
    bool TakeQuitRequest() override;
    bool TakeExposed() override;
    void BeginMessagePump() override;

    void GetCursorPosition(int& x, int& y) const override;
    int ShowCursor(bool show) override;

    void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) override;

    double NowSeconds() override;
    void Sleep(double seconds) override;
    void Spin(double remaining) override;

    GLContextStatus CreateGLContext(int major, int minor, std::string& glewError) override;
    void SwapBuffers() override;
    void GetDrawableSize(int& width, int& height) const override;
    bool SetSwapInterval(int interval) override;
    int DisplayRefreshRate() const override;
    void WaitForMessages(double seconds) override;

  private:
    bool StartVideo();
    void ApplyCursorVisibility() const;

    std::unique_ptr<SdlWindow> window;
    /// The system's arrow, the pointer shown while the cursor counter allows it (over the pause
    /// menus): the window's default would be whatever the desktop's root window shows.
    std::unique_ptr<SDL_Cursor, void (*)(SDL_Cursor*)> arrow{nullptr, nullptr};
    SdlGamepads gamepads;
    double lastPump = 0.0;
    bool videoStarted = false;
    bool exposed = false;
    int cursorCounter = 0;
    /// Where this platform last warped the pointer during the current pump: SDL's own position for
    /// the window follows a warp only once its motion event arrives, at the next pump.
    bool cursorWarped = false;
    int warpedX = 0;
    int warpedY = 0;
    double counterFrequency;
};

} // namespace Engine
