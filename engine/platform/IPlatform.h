#pragma once
#include "engine/platform/PlatformMessage.h"

#include <string>

namespace Engine
{

enum class MessageBoxIcon
{
    Error,
    Information,
};

/// Outcome of creating the OpenGL 3.3 core context; the window manager turns each failure into its message.
enum class GLContextStatus
{
    Ok,
    NoWindow,           // no device context to create it on
    NoPixelFormat,      // the framebuffer format could not be chosen
    ContextFailed,      // the context itself could not be created
    GlewFailed,         // extension loading failed; see the error text
    VersionUnsupported, // the driver offers less than the requested version
    Headless,           // no context by design (test backend): rendering is skipped and nothing is shown
};

/// The operating-system services the engine rests on: one window, its messages, the clock,
/// the cursor, message boxes and the OpenGL context. Two backends exist: SdlPlatform (the game)
/// and TestPlatform (virtual clock, scripted input, recorded message boxes).
class IPlatform
{
  public:
    virtual ~IPlatform() = default;

    /// Creates and shows the main window centred on the desktop with the given client size.
    /// Returns false when no window could be created. Stores the top-left corner in x, y.
    virtual bool CreateMainWindow(const std::string& title, int clientWidth, int clientHeight, int& x,
                                  int& y) = 0;
    virtual void DestroyMainWindow() = 0;
    virtual bool HasWindow() const = 0;

    /// Desktop full screen (true) or a normal window (false) of the given client size at x, y.
    virtual void SetFullscreenMode() = 0;
    virtual void SetWindowedMode(int x, int y, int clientWidth, int clientHeight) = 0;
    virtual void GetDesktopSize(int& width, int& height) const = 0;
    virtual void GetWindowPosition(int& x, int& y) const = 0;

    /// Removes the next pending message; false when the queue is empty.
    virtual bool PollMessage(PlatformMessage& message) = 0;
    /// Called once per frame before the messages are polled (the test backend counts frames here).
    virtual void BeginMessagePump() = 0;

    /// Cursor position in client pixels, origin top-left, y downward.
    virtual void GetCursorPosition(int& x, int& y) const = 0;
    /// Raises (show) or lowers (hide) the cursor display counter and returns its new value;
    /// the cursor is visible while the counter is zero or more.
    virtual int ShowCursor(bool show) = 0;

    /// A modal notice that returns when dismissed.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) = 0;

    /// Seconds from a fixed origin; never decreases; sub-millisecond resolution.
    virtual double NowSeconds() = 0;
    /// The real time in seconds, for what measures the machine (frame statistics): NowSeconds, unless the
    /// backend shows the game another clock than the real one (a recording or a replay does).
    virtual double WallSeconds() { return NowSeconds(); }
    /// Gives up the processor for about this long (frame pacing sleeps all but the last moment of a wait).
    virtual void Sleep(double seconds) = 0;
    /// One pass of a busy wait that has `remaining` seconds left.
    virtual void Spin(double remaining) = 0;

    /// Creates the OpenGL context on the main window, loads the entry points and checks the version.
    /// On success the context is current with the engine's initial state applied. glewError receives
    /// the loader's text when it fails.
    virtual GLContextStatus CreateGLContext(int major, int minor, std::string& glewError) = 0;
    virtual void SwapBuffers() = 0;
    /// Client size of the drawable in pixels (0 x 0 without a window).
    virtual void GetDrawableSize(int& width, int& height) const = 0;

    /// Presents every interval-th refresh (0: at once, without waiting; negative: adaptive, a late frame
    /// is presented at once instead of waiting for the next refresh). False when the driver refuses.
    virtual bool SetSwapInterval(int interval) { return interval == 0; }
    /// The main window's display refresh rate in Hz; 0 when unknown.
    virtual int DisplayRefreshRate() const { return 0; }
    /// The simulation steps the frame starting now takes, told the steps the clock measured: a recording
    /// notes them for the frame whose messages are pumped next, a replay answers the recorded ones.
    virtual int FrameSteps(int measured) { return measured; }
    /// Waits until a message is pending or the time has passed (a minimised game idles here).
    virtual void WaitForMessages(double seconds) { Sleep(seconds); }
    /// A quit asked of the process from outside (a signal) that no Close message has carried yet: true
    /// once per request, which is answered by the call. The frame loop asks at the end of every frame,
    /// so that a request that came while the frame ran is not outrun by a scene change of that frame.
    virtual bool TakeQuitRequest() { return false; }
    /// True once after the window system showed the window again or asked for its contents (uncovered,
    /// restored, shown): a frame loop that keeps its last picture on a still screen draws anew then.
    virtual bool TakeExposed() { return false; }
};

} // namespace Engine
