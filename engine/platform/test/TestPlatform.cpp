/*
 * Simulates a desktop window, its clock and its input, so that a run depends on the calls made to
 * it and not on real time or devices. BeginMessagePump opens a frame by raising pumpCount, and the
 * current frame is pumpCount - 1; PollMessage then hands out what has fallen due, a quit first,
 * then controller messages, then scripted ones. Window changes and key presses go through Queue,
 * so they come back as messages one pump later. The window's size and position are kept here in
 * both modes, and with OpenGL the size is also passed on to a hidden SdlWindow.
 */
#include "engine/platform/test/TestPlatform.h"
#include "engine/core/Console.h"

#include "engine/core/KeyCodes.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Engine
{


TestPlatform::TestPlatform(Graphics graphics) : graphics(graphics) {}

TestPlatform::~TestPlatform() = default;

bool TestPlatform::CreateMainWindow(const std::string& windowTitle, int clientWidth, int clientHeight, int& x,
                                    int& y)
{
    // The old window goes before the new size is checked, so a refused call leaves no window at
    // all.
    DestroyMainWindow();
    if (clientWidth <= 0 || clientHeight <= 0)
        return false;
    if (graphics == Graphics::OpenGL)
    {
        if (!SdlWindow::KeepVideoForProcess())
            return false;
        glWindow = SdlWindow::Create(windowTitle, clientWidth, clientHeight, SdlWindow::Visibility::Hidden);
        if (!glWindow)
            return false;
    }
    hasWindow = true;
    title = windowTitle;
    width = clientWidth;
    height = clientHeight;
    // A 1280 x 720 window lands at (320, 180); one larger than the desktop gets a negative
    // position.
    positionX = (DesktopWidth - clientWidth) / 2;
    positionY = (DesktopHeight - clientHeight) / 2;
    x = positionX;
    y = positionY;
    return true;
}

void TestPlatform::DestroyMainWindow()
{
    glWindow.reset();
    hasWindow = false;
    fullscreen = false;
}

bool TestPlatform::HasWindow() const
{
    return hasWindow;
}

// The windowed size is not remembered: the caller gives it again to SetWindowedMode.
void TestPlatform::SetFullscreenMode()
{
    if (!hasWindow)
        return;
    fullscreen = true;
    positionX = 0;
    positionY = 0;
    ChangeClientSize(DesktopWidth, DesktopHeight);
}

void TestPlatform::SetWindowedMode(int x, int y, int clientWidth, int clientHeight)
{
    if (!hasWindow)
        return;
    fullscreen = false;
    positionX = x;
    positionY = y;
    // A size that is not positive moves the window and leaves its size as it was.
    if (clientWidth > 0 && clientHeight > 0)
        ChangeClientSize(clientWidth, clientHeight);
}

void TestPlatform::ChangeClientSize(int clientWidth, int clientHeight)
{
    // A real window reports a size change, and only a change.
    if (clientWidth == width && clientHeight == height)
        return;
    width = clientWidth;
    height = clientHeight;
    if (glWindow)
    {
        glWindow->SetClientSize(width, height);
        // Mesa's software rasteriser takes a new window size at the next swap; swapping now lets the
        // very next draw cover the whole new drawable, as a test expects.
        glWindow->Swap();
    }
    // The new size is readable at once, but the message about it waits for the next pump.
    Queue(PlatformMessage::Sized(width, height));
}

void TestPlatform::GetDesktopSize(int& desktopWidth, int& desktopHeight) const
{
    desktopWidth = DesktopWidth;
    desktopHeight = DesktopHeight;
}

void TestPlatform::GetWindowPosition(int& x, int& y) const
{
    x = positionX;
    y = positionY;
}

void TestPlatform::BeginMessagePump()
{
    ++pumpCount;
    // The map is sorted by frame, so the loop can stop at the first event still to come. The
    // subtraction cannot wrap, since pumpCount has just been raised.
    while (!gamepadScript.empty() && gamepadScript.begin()->first <= pumpCount - 1)
    {
        gamepads.Handle(gamepadScript.begin()->second);
        gamepadScript.erase(gamepadScript.begin());
    }
    if (hasWindow)
        gamepads.MoveCursor(now - lastPump, cursorX, cursorY, width, height);
    // Updated without a window too, so that time spent with none does not become one large cursor
    // jump later.
    lastPump = now;
}

void TestPlatform::QueueGamepadAtFrame(uint64_t frame, const GamepadEvent& event)
{
    gamepadScript.emplace(frame, event);
}

bool TestPlatform::TakeQuitRequest()
{
    const bool requested = quitRequested;
    quitRequested = false;
    return requested;
}

bool TestPlatform::PollMessage(PlatformMessage& message)
{
    // Needs no pump, unlike the messages below. Taking the request clears it, so one request gives
    // one Closed.
    if (TakeQuitRequest())
    {
        message = PlatformMessage::Closed();
        return true;
    }
    if (pumpCount > 0 && gamepads.Pop(message))
        return true;
    // The test for zero must precede the subtraction: pumpCount is unsigned, and 0 - 1 would wrap
    // to a huge frame number that makes the whole script due.
    if (script.empty() || pumpCount == 0 || script.begin()->first > pumpCount - 1)
        return false;
    message = script.begin()->second;
    script.erase(script.begin());
    // The cursor moves on delivery, not on queuing, so it agrees with the messages polled so far.
    if (message.kind == MessageKind::MouseMove)
        SetCursorPosition(message.x, message.y);
    return true;
}

// Before the first pump the key is 0, which that pump delivers; a message queued during frame 0
// gets key 1 and waits for the second pump.
void TestPlatform::Queue(const PlatformMessage& message)
{
    QueueAtFrame(pumpCount, message);
}

void TestPlatform::QueueAtFrame(uint64_t frame, const PlatformMessage& message)
{
    // Equal keys go after those already present, which keeps the order of one frame's messages.
    script.emplace(frame, message);
}

void TestPlatform::DropScript()
{
    script.clear();
    gamepadScript.clear();
}

void TestPlatform::Press(uint32_t virtualKey)
{
    // The stroke carries the Alt state from before this key, while Release clears it first.
    // Pressing Alt and X, then releasing X and Alt, passes false, true, true, false.
    Queue(PlatformMessage::KeyStroke(true, virtualKey, altHeld));
    if (virtualKey == Key::Alt)
        altHeld = true;
}

void TestPlatform::Release(uint32_t virtualKey)
{
    if (virtualKey == Key::Alt)
        altHeld = false;
    Queue(PlatformMessage::KeyStroke(false, virtualKey, altHeld));
}

void TestPlatform::SetCursorPosition(int x, int y)
{
    cursorX = x;
    cursorY = y;
}

void TestPlatform::GetCursorPosition(int& x, int& y) const
{
    x = cursorX;
    y = cursorY;
}

// Calls add up: after two hides the counter is -2, and two shows bring it back to 0.
int TestPlatform::ShowCursor(bool show)
{
    cursorCounter += show ? 1 : -1;
    return cursorCounter;
}

void TestPlatform::ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon)
{
    Console::Out() << caption << ": " << text << '\n';
    Console::Flush();
    messageBoxes.push_back({text, caption, icon});
}

double TestPlatform::NowSeconds()
{
    return now;
}

void TestPlatform::Advance(double seconds)
{
    // A single NaN added here would make every later time NaN.
    if (std::isfinite(seconds) && seconds > 0.0)
        now += seconds;
}

void TestPlatform::Sleep(double seconds)
{
    Advance(seconds);
}

void TestPlatform::Spin(double remaining)
{
    // The whole remainder at once, and never less than one step of the clock's resolution: a remainder
    // below it would leave the clock where it is and the pacing loop spinning forever.
    if (!std::isfinite(remaining) || remaining <= 0.0)
        return;
    // At now = 1.0 a remainder of 1e-17 is lost in the addition, so the clock takes the next
    // double instead.
    now = std::max(now + remaining, std::nextafter(now, std::numeric_limits<double>::infinity()));
}

GLContextStatus TestPlatform::CreateGLContext(int major, int minor, std::string& glewError)
{
    // Tested first, so a headless platform without a window reports NoWindow, not Headless.
    if (!hasWindow)
        return GLContextStatus::NoWindow;
    if (!glWindow)
        return GLContextStatus::Headless;
    return glWindow->CreateContext(major, minor, glewError);
}

void TestPlatform::SwapBuffers()
{
    // Kept within what was reserved: the frame loop allocates nothing, on this backend too.
    if (swapFrames.capacity() == 0)
        swapFrames.reserve(MaxSwapsKept);
    // A full list drops further frames instead of growing. A swap before the first pump counts as
    // frame 0.
    if (swapFrames.size() < swapFrames.capacity())
        swapFrames.push_back(pumpCount > 0 ? pumpCount - 1 : 0);
    if (glWindow)
        glWindow->Swap();
}

void TestPlatform::GetDrawableSize(int& drawableWidth, int& drawableHeight) const
{
    drawableWidth = 0;
    drawableHeight = 0;
    if (glWindow)
        glWindow->GetDrawableSize(drawableWidth, drawableHeight);
    else if (hasWindow)
    {
        drawableWidth = width;
        drawableHeight = height;
    }
}

bool TestPlatform::SetSwapInterval(int interval)
{
    // Interval 0 passes whatever the display; a refused interval leaves the previous one in force.
    if ((interval < 0 && !adaptiveSync) || (interval > 0 && !plainSync))
        return false;
    swapInterval = interval;
    return true;
}

} // namespace Engine
