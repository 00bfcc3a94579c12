#pragma once
#include "engine/platform/GamepadTranslator.h"
#include "engine/platform/IPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

/// The deterministic platform of tests and tools. Time moves only when told (Advance, Sleep, Spin);
/// the window lives on a virtual 1920 x 1080 desktop; input is a script of messages delivered by frame,
/// a frame being one BeginMessagePump call; message boxes are recorded and never block. With
/// Graphics::OpenGL a hidden real window carries an OpenGL 3.3 core context so that tests can read
/// pixels back; headless, no context exists and rendering is skipped.
class TestPlatform final : public IPlatform
{
  public:
    enum class Graphics
    {
        Headless,
        OpenGL,
    };

    struct RecordedMessageBox
    {
        std::string text;
        std::string caption;
        MessageBoxIcon icon;
    };

    static constexpr int DesktopWidth = 1920;
    static constexpr int DesktopHeight = 1080;

    explicit TestPlatform(Graphics graphics = Graphics::Headless);
    ~TestPlatform() override;
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    bool CreateMainWindow(const std::string& title, int clientWidth, int clientHeight, int& x,
                          int& y) override;
    void DestroyMainWindow() override;
    bool HasWindow() const override;

    void SetFullscreenMode() override;
    void SetWindowedMode(int x, int y, int clientWidth, int clientHeight) override;
    void GetDesktopSize(int& width, int& height) const override;
    void GetWindowPosition(int& x, int& y) const override;

    bool PollMessage(PlatformMessage& message) override;
    void BeginMessagePump() override;
    bool TakeQuitRequest() override;
    /// A quit asked from outside, as a signal asks it: taken at the end of the frame or, like the SDL
    /// backend's, delivered as Close at the next poll.
    void RequestQuit() { quitRequested = true; }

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
    int DisplayRefreshRate() const override { return refreshRate; }

    /// A display of this refresh rate (0: unknown) whose driver takes the swap intervals allowed here.
    void SetDisplay(int hertz, bool adaptive, bool plain)
    {
        refreshRate = hertz;
        adaptiveSync = adaptive;
        plainSync = plain;
    }
    int SwapInterval() const { return swapInterval; }

    /// Moves the virtual clock forward; negative or non-finite steps are ignored.
    void Advance(double seconds);

    /// Delivered during the next pump.
    void Queue(const PlatformMessage& message);
    /// Delivered during the pump of that frame (the first pump is frame 0), or at the next poll if that
    /// frame has passed. Messages of one frame keep the order they were queued in.
    void QueueAtFrame(uint64_t frame, const PlatformMessage& message);
    /// Forgets every scripted message and controller event not delivered yet (a run that ended before
    /// its script did must not hand the rest to the next run).
    void DropScript();
    /// Key down or up at the next pump, as the SDL backend reports it (Alt, F10 and keys while Alt is held
    /// are system keys).
    void Press(uint32_t virtualKey);
    void Release(uint32_t virtualKey);
    uint64_t PumpCount() const { return pumpCount; }
    /// The frames (numbered as QueueAtFrame numbers them) in which the window presented a picture, the
    /// first MaxSwapsKept of them.
    static constexpr size_t MaxSwapsKept = 1 << 16;
    const std::vector<uint64_t>& SwapFrames() const { return swapFrames; }
    /// A controller event of that frame: at the pump it goes through the same translation as the SDL
    /// backend's controllers (the right stick moves the cursor by the time since the last pump), and
    /// the resulting messages come before that frame's scripted ones.
    void QueueGamepadAtFrame(uint64_t frame, const GamepadEvent& event);

    /// Polled MouseMove messages move the cursor too.
    void SetCursorPosition(int x, int y);

    const std::vector<RecordedMessageBox>& MessageBoxes() const { return messageBoxes; }
    int CursorCounter() const { return cursorCounter; }
    const std::string& WindowTitle() const { return title; }
    bool IsFullscreen() const { return fullscreen; }

  private:
    void ChangeClientSize(int clientWidth, int clientHeight);

    const Graphics graphics;
    double now = 0.0;

    bool hasWindow = false;
    bool quitRequested = false;
    std::string title;
    int positionX = 0;
    int positionY = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    std::unique_ptr<SdlWindow> glWindow;

    std::multimap<uint64_t, PlatformMessage> script;
    std::multimap<uint64_t, GamepadEvent> gamepadScript;
    GamepadTranslator gamepads;
    double lastPump = 0.0;
    uint64_t pumpCount = 0;
    std::vector<uint64_t> swapFrames;
    bool altHeld = false;
    int cursorX = 0;
    int cursorY = 0;
    int cursorCounter = 0;

    std::vector<RecordedMessageBox> messageBoxes;
    int refreshRate = 0;
    bool adaptiveSync = false;
    bool plainSync = false;
    int swapInterval = 0;
};

} // namespace Engine
