#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/core/Console.h"

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/QuitSignals.h"
#include "engine/platform/sdl/SdlKeyMap.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace Engine
{

namespace
{

// A sleep longer than this is a caller's mistake, not a frame wait.
constexpr double LongestSleep = 3600.0;

bool TranslateButton(const SDL_MouseButtonEvent& event, PlatformMessage& message)
{
    uint32_t button = 0;
    switch (event.button)
    {
    case SDL_BUTTON_LEFT:
        button = 0;
        break;
    case SDL_BUTTON_RIGHT:
        button = 1;
        break;
    case SDL_BUTTON_MIDDLE:
        button = 2;
        break;
    default:
        return false;
    }
    if (event.type == SDL_MOUSEBUTTONUP)
    {
        message = PlatformMessage::Button(MessageKind::ButtonUp, button);
        return true;
    }
    // Win32 turns every second press of a quick series into a double-click, in place of the press.
    const bool doubleClick = button == 0 && event.clicks >= 2 && event.clicks % 2 == 0;
    message =
        PlatformMessage::Button(doubleClick ? MessageKind::DoubleClick : MessageKind::ButtonDown, button);
    return true;
}

bool TranslateWheel(const SDL_MouseWheelEvent& event, PlatformMessage& message)
{
    float notches = event.preciseY != 0.0f ? event.preciseY : static_cast<float>(event.y);
    // With "natural" scrolling SDL reports the content's motion; the engine wants the wheel's.
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    if (notches == 0.0f)
        return false;
    message = PlatformMessage::WheelBy(notches);
    return true;
}

bool TranslateWindowEvent(const SDL_WindowEvent& event, SDL_Window* window, PlatformMessage& message)
{
    if (!window || event.windowID != SDL_GetWindowID(window))
        return false;
    switch (event.event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        message = PlatformMessage::Sized(event.data1, event.data2);
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        // A minimised Win32 window reports a zero client size.
        message = PlatformMessage::Sized(0, 0);
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        message = PlatformMessage::Sized(width, height);
        return true;
    }
    case SDL_WINDOWEVENT_MOVED:
        message = {MessageKind::Move, 0, 0.0f, event.data1, event.data2};
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        message = PlatformMessage::Closed();
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        message = PlatformMessage::Focus(false);
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        message = PlatformMessage::Focus(true);
        return true;
    default:
        return false;
    }
}

bool TranslateEvent(const SDL_Event& event, SDL_Window* window, PlatformMessage& message)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateSdlKey(event.key, message);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(event.button, message);
    case SDL_MOUSEWHEEL:
        return TranslateWheel(event.wheel, message);
    case SDL_MOUSEMOTION:
        message = PlatformMessage::Mouse(event.motion.x, event.motion.y);
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window, window, message);
    case SDL_QUIT:
        message = PlatformMessage::Closed();
        return true;
    default:
        return false;
    }
}

// The game's platform unless a program installs another one first.

[[maybe_unused]] const bool sdlIsDefault = Platform::SetDefault([]() -> std::unique_ptr<IPlatform> { return std::make_unique<SdlPlatform>(); });
} // namespace

SdlPlatform::SdlPlatform() : counterFrequency(static_cast<double>(SDL_GetPerformanceFrequency()))
{
    // From the start: a message box before the window is answered by a quit signal too.
    QuitSignals::Install();
}

SdlPlatform::~SdlPlatform()
{
    gamepads.Stop();
    window.reset();
    arrow.reset();
    if (videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::StartVideo()
{
    if (videoStarted)
        return true;
    // Closing the window is one Close message, not a second one from SDL's quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Quit signals are the platform's own (they must also end a message box), not SDL's quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        Console::Out() << "SDL video could not start: " << SDL_GetError() << '\n';
        return false;
    }
    videoStarted = true;
    arrow = {SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW), SDL_FreeCursor};
    if (arrow)
        SDL_SetCursor(arrow.get());
    ApplyCursorVisibility();
    gamepads.Start();
    return true;
}

bool SdlPlatform::CreateMainWindow(const std::string& title, int clientWidth, int clientHeight, int& x,
                                   int& y)
{
    window.reset();
    if (!StartVideo())
        return false;
    window = SdlWindow::Create(title, clientWidth, clientHeight, SdlWindow::Visibility::Shown);
    if (!window)
        return false;
    // Keys are read as keys; text entry would only add events nobody reads.
    SDL_StopTextInput();
    SDL_GetWindowPosition(window->Handle(), &x, &y);
    return true;
}

void SdlPlatform::DestroyMainWindow()
{
    window.reset();
}

bool SdlPlatform::HasWindow() const
{
    return window != nullptr;
}

void SdlPlatform::SetFullscreenMode()
{
    if (window)
        SDL_SetWindowFullscreen(window->Handle(), SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlPlatform::SetWindowedMode(int x, int y, int clientWidth, int clientHeight)
{
    if (!window)
        return;
    SDL_SetWindowFullscreen(window->Handle(), 0);
    if (clientWidth > 0 && clientHeight > 0)
        window->SetClientSize(clientWidth, clientHeight);
    SDL_SetWindowPosition(window->Handle(), x, y);
}

void SdlPlatform::GetDesktopSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (!videoStarted)
        return;
    const int display = window ? std::max(SDL_GetWindowDisplayIndex(window->Handle()), 0) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0)
    {
        width = mode.w;
        height = mode.h;
    }
}

void SdlPlatform::GetWindowPosition(int& x, int& y) const
{
    x = 0;
    y = 0;
    if (window)
        SDL_GetWindowPosition(window->Handle(), &x, &y);
}

void SdlPlatform::BeginMessagePump()
{
    if (!videoStarted)
        return;
    SDL_PumpEvents();
    cursorWarped = false;
    const double now = NowSeconds();
    const double elapsed = lastPump > 0.0 ? now - lastPump : 0.0;
    lastPump = now;
    if (!window)
        return;
    int x = 0;
    int y = 0;
    GetCursorPosition(x, y);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->Handle(), &width, &height);
    // The stick moves the real pointer, so the cursor the game samples is where the stick put it.
    if (gamepads.Translator().MoveCursor(elapsed, x, y, width, height))
    {
        SDL_WarpMouseInWindow(window->Handle(), x, y);
        cursorWarped = true;
        warpedX = x;
        warpedY = y;
    }
}

bool SdlPlatform::PollMessage(PlatformMessage& message)
{
    if (QuitSignals::Take())
    {
        message = PlatformMessage::Closed();
        return true;
    }
    if (!videoStarted)
        return false;
    SDL_Window* const handle = window ? window->Handle() : nullptr;
    // Only what was pending when the pump began: a stream of mouse motion cannot keep a frame pumping.
    if (gamepads.Translator().Pop(message))
        return true;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
    {
        if (gamepads.Handle(event))
        {
            if (gamepads.Translator().Pop(message))
                return true;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN))
            exposed = true;
        if (TranslateEvent(event, handle, message))
            return true;
    }
    return false;
}

bool SdlPlatform::TakeExposed()
{
    const bool was = exposed;
    exposed = false;
    return was;
}

bool SdlPlatform::TakeQuitRequest()
{
    return QuitSignals::Take();
}

void SdlPlatform::GetCursorPosition(int& x, int& y) const
{
    x = 0;
    y = 0;
    if (!videoStarted)
        return;
    if (window && cursorWarped)
    {
        x = warpedX;
        y = warpedY;
        return;
    }
    // Over the window, the position the window's motion events carry. SDL's global position is a
    // cache that X11 refreshes only on raw device input, so a pointer moved by another client
    // (remote desktops, software KVMs, XTest) would read as standing still until the next click.
    if (window && SDL_GetMouseFocus() == window->Handle())
    {
        SDL_GetMouseState(&x, &y);
        return;
    }
    // The global position keeps counting outside the window, so the engine can tell the cursor left it.
    SDL_GetGlobalMouseState(&x, &y);
    if (window)
    {
        int windowX = 0;
        int windowY = 0;
        SDL_GetWindowPosition(window->Handle(), &windowX, &windowY);
        x -= windowX;
        y -= windowY;
    }
}

int SdlPlatform::ShowCursor(bool show)
{
    cursorCounter += show ? 1 : -1;
    ApplyCursorVisibility();
    return cursorCounter;
}

void SdlPlatform::ApplyCursorVisibility() const
{
    if (videoStarted)
        SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon)
{
    Console::Out() << caption << ": " << text << '\n';
    Console::Flush();
    const Uint32 flags = icon == MessageBoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* const parent = window ? window->Handle() : nullptr;
    // SDL shows the box from a child process and waits for it. A quit signal ends that child, so that
    // the game goes on to quit with its files written instead of waiting for the player.
    QuitSignals::BeginMessageBox();
    std::atomic<bool> boxDone{false};
    std::thread watch(
        [&boxDone]
        {
            while (!boxDone.load())
            {
                QuitSignals::EndMessageBoxChildren();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    if (!QuitSignals::Pending())
        SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), parent);
    boxDone = true;
    watch.join();
    QuitSignals::EndMessageBox();
}

double SdlPlatform::NowSeconds()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / counterFrequency;
}

void SdlPlatform::Sleep(double seconds)
{
    if (!(seconds > 0.0))
        return;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, LongestSleep)));
}

void SdlPlatform::Spin(double)
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

GLContextStatus SdlPlatform::CreateGLContext(int major, int minor, std::string& glewError)
{
    if (!window)
        return GLContextStatus::NoWindow;
    return window->CreateContext(major, minor, glewError);
}

void SdlPlatform::SwapBuffers()
{
    if (window)
        window->Swap();
}

void SdlPlatform::GetDrawableSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (window)
        window->GetDrawableSize(width, height);
}

bool SdlPlatform::SetSwapInterval(int interval)
{
    // The interval belongs to the context, which exists once the window can be drawn to.
    if (!window || !SDL_GL_GetCurrentContext())
        return interval == 0;
    return SDL_GL_SetSwapInterval(interval) == 0;
}

int SdlPlatform::DisplayRefreshRate() const
{
    if (!window)
        return 0;
    const int display = SDL_GetWindowDisplayIndex(window->Handle());
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

void SdlPlatform::WaitForMessages(double seconds)
{
    if (!videoStarted || !(seconds > 0.0))
        return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(seconds, LongestSleep) * 1000.0));
}

} // namespace Engine
