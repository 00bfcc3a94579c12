/*
 * Checks how SdlPlatform turns SDL events into PlatformMessages, and how it handles its window,
 * OpenGL context and cursor on a real display. The fixture opens one window for the suite; its
 * helpers build SDL events, push them into SDL's queue and compare what the platform's message
 * pump returns. Cursor tests move the real pointer instead, through SDL or through a second X11
 * connection, and pump before reading the position. Tests share the window and the cursor's
 * display counter, so each must leave them as the next one expects. The last test uses a platform
 * of its own to cover the states without a window.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/platform/PlatformTestSupport.h"

#include <GL/glew.h>
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::GLContextStatus;
using Engine::MessageKind;
using Engine::PlatformMessage;

namespace
{

// The platform stops SDL's video when it goes, and Mesa then unloads its driver, abandoning the
// driver's own allocations to the leak checker; the tests keep video running for the whole process.
void KeepVideoRunning()
{
    // SDL counts the starts of each subsystem. This one is never matched by a quit, so video
    // outlives any platform that goes; the static makes it happen once per process.
    static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    ASSERT_TRUE(started) << SDL_GetError();
}

// One real window with its context for the whole suite: events are pushed into SDL's queue as the
// window system would deliver them, and read back through the platform.
class SdlPlatformTest : public testing::Test
{
  protected:
    // Failures are only recorded here, in created, status and glewError; SetUp asserts them so
    // that each test reports the reason.
    static void SetUpTestSuite()
    {
        KeepVideoRunning();
        platform = std::make_unique<Engine::SdlPlatform>();
        created = platform->CreateMainWindow("Oremba", 960, 540, windowX, windowY);
        // Without a window no context is asked for, and status keeps its initial NoWindow.
        if (created)
            status = platform->CreateGLContext(3, 3, glewError);
    }
    // Destroys the platform here rather than during static destruction after main.
    static void TearDownTestSuite() { platform.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(created) << "needs a display (run under xvfb-run)";
        ASSERT_EQ(status, GLContextStatus::Ok) << glewError;
        // Throws away messages left by window creation or an earlier test, which would otherwise
        // come ahead of the pushed ones.
        Drain();
    }

    // Found through the current OpenGL context, so it works only while the platform's context is
    // current on the calling thread.
    static SDL_Window* Window() { return SDL_GL_GetCurrentWindow(); }

    // Runs one pump the way a frame does: begin first, then poll until the platform has nothing
    // more.
    static std::vector<PlatformMessage> Drain()
    {
        std::vector<PlatformMessage> messages;
        platform->BeginMessagePump();
        PlatformMessage message;
        while (platform->PollMessage(message))
            messages.push_back(message);
        return messages;
    }

    // Pushed events sit ahead of anything the window system adds during the pump, so they come first.
    static void ExpectMessages(const std::vector<SDL_Event>& events,
                               const std::vector<PlatformMessage>& expected)
    {
        // Taken by value because SDL_PushEvent wants a non-const pointer. It returns 1 when the
        // event was queued, 0 when a filter dropped it and a negative number on error.
        for (SDL_Event event : events)
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        const std::vector<PlatformMessage> messages = Drain();
        // Must stop the test when messages are missing, since the range built next would run past
        // the end. Further messages after the expected ones are accepted, because the window
        // system may add its own.
        ASSERT_GE(messages.size(), expected.size());
        EXPECT_EQ(std::vector<PlatformMessage>(messages.begin(), messages.begin() + expected.size()),
                  expected);
    }

    // A pushed event does not change SDL's keyboard state, so held modifiers such as Alt have to
    // be given in the event itself.
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 modifiers, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.key.type = type;
        event.key.windowID = SDL_GetWindowID(Window());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = modifiers;
        return event;
    }

    // clicks is the running count SDL gives for quick presses on one spot: 2 for the second press,
    // 3 for the third.
    static SDL_Event ButtonEvent(Uint32 type, Uint8 button, Uint8 clicks)
    {
        SDL_Event event{};
        event.button.type = type;
        event.button.windowID = SDL_GetWindowID(Window());
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        return event;
    }

    static SDL_Event WheelEvent(float notches, Uint32 direction)
    {
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(Window());
        // The cast drops the fraction, so -0.5 becomes 0 here and only preciseY carries the half
        // notch.
        event.wheel.y = static_cast<Sint32>(notches);
        event.wheel.preciseY = notches;
        event.wheel.direction = direction;
        return event;
    }

    // A windowID of 0 stands for the suite's own window; SDL never gives 0 to a real one.
    static SDL_Event WindowEvent(Uint8 kind, int data1 = 0, int data2 = 0, Uint32 windowID = 0)
    {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = windowID ? windowID : SDL_GetWindowID(Window());
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        return event;
    }

    // GoogleTest builds a new fixture object for each test, so what the suite shares has to be
    // static.
    static inline std::unique_ptr<Engine::SdlPlatform> platform;
    static inline bool created = false;
    // Top left corner of the window on the desktop, as CreateMainWindow reported it; the cursor
    // tests add their offsets to it.
    static inline int windowX = 0;
    static inline int windowY = 0;
    static inline GLContextStatus status = GLContextStatus::NoWindow;
    static inline std::string glewError;
};

TEST_F(SdlPlatformTest, WindowIsCentredAndCarriesACoreContextInTheInitialState)
{
    int desktopWidth = 0;
    int desktopHeight = 0;
    platform->GetDesktopSize(desktopWidth, desktopHeight);
    // The centring sums need a desktop larger than the window: 1920 x 1080 puts it at (480, 270).
    ASSERT_GT(desktopWidth, 960);
    EXPECT_EQ(windowX, (desktopWidth - 960) / 2);
    EXPECT_EQ(windowY, (desktopHeight - 540) / 2);
    int x = 0;
    int y = 0;
    platform->GetWindowPosition(x, y);
    EXPECT_EQ(x, windowX);
    EXPECT_EQ(y, windowY);
    int width = 0;
    int height = 0;
    platform->GetDrawableSize(width, height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 540);
    EXPECT_TRUE(platform->HasWindow());

    // Runs before any test code has touched the OpenGL state, so it sees what CreateGLContext
    // left.
    PlatformTestSupport::ExpectEngineInitialState(width, height);
    // Under X11 GLEW finds its GLX display; the context is not one that only half loaded.
    glewExperimental = GL_TRUE;
    EXPECT_EQ(glewInit(), static_cast<GLenum>(GLEW_OK));
    // glewInit can leave an error behind in a core context; reading it here keeps it from a later
    // check.
    glGetError();
}

TEST_F(SdlPlatformTest, KeysRepeatAndAltKeysArriveAsSystemKeys)
{
    // A repeat arrives as one more KeyDown, and the right Shift as the general code 0x10. Alt and
    // keys pressed with it are system keys, and Alt's release stays one although its modifier is
    // already gone. F10 is a system key even without Alt.
    ExpectMessages(
        {
            KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE),
            KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1),
            KeyEvent(SDL_KEYUP, SDLK_a, KMOD_NONE),
            KeyEvent(SDL_KEYDOWN, SDLK_RSHIFT, KMOD_RSHIFT),
            KeyEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT),
            KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_LALT),
            KeyEvent(SDL_KEYUP, SDLK_F4, KMOD_LALT),
            KeyEvent(SDL_KEYUP, SDLK_LALT, KMOD_NONE),
            KeyEvent(SDL_KEYDOWN, SDLK_F10, KMOD_NONE),
            KeyEvent(SDL_KEYDOWN, SDLK_AUDIOMUTE, KMOD_NONE),
        },
        {
            PlatformMessage::Key(MessageKind::KeyDown, 0x41),
            PlatformMessage::Key(MessageKind::KeyDown, 0x41),
            PlatformMessage::Key(MessageKind::KeyUp, 0x41),
            PlatformMessage::Key(MessageKind::KeyDown, 0x10),
            PlatformMessage::Key(MessageKind::SystemKeyDown, 0x12),
            PlatformMessage::Key(MessageKind::SystemKeyDown, 0x73),
            PlatformMessage::Key(MessageKind::SystemKeyUp, 0x73),
            PlatformMessage::Key(MessageKind::SystemKeyUp, 0x12),
            PlatformMessage::Key(MessageKind::SystemKeyDown, 0x79),
        });
}

TEST_F(SdlPlatformTest, MouseButtonsDoubleClickWheelAndMotion)
{
    // Only the fields set here matter to the expected message; the rest stay zero.
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(Window());
    motion.motion.x = 12;
    motion.motion.y = 34;
    // Click counts 1, 2, 3 on the left button give ButtonDown, DoubleClick, ButtonDown, while a
    // count of 2 on the right button is still a plain ButtonDown. The X1 press yields nothing: the
    // wheel message follows the middle button directly. A flipped wheel has its sign turned, so -1
    // arrives as 1.
    ExpectMessages(
        {
            ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1),
            ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1),
            ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2),
            ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2),
            ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3),
            ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2),
            ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2),
            ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1),
            ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1),
            WheelEvent(2.0f, SDL_MOUSEWHEEL_NORMAL),
            WheelEvent(-1.0f, SDL_MOUSEWHEEL_FLIPPED),
            WheelEvent(-0.5f, SDL_MOUSEWHEEL_NORMAL),
            motion,
        },
        {
            PlatformMessage::Button(MessageKind::ButtonDown, 0),
            PlatformMessage::Button(MessageKind::ButtonUp, 0),
            PlatformMessage::Button(MessageKind::DoubleClick, 0),
            PlatformMessage::Button(MessageKind::ButtonUp, 0),
            PlatformMessage::Button(MessageKind::ButtonDown, 0),
            PlatformMessage::Button(MessageKind::ButtonDown, 1),
            PlatformMessage::Button(MessageKind::ButtonUp, 1),
            PlatformMessage::Button(MessageKind::ButtonDown, 2),
            PlatformMessage::WheelBy(2.0f),
            PlatformMessage::WheelBy(1.0f),
            PlatformMessage::WheelBy(-0.5f),
            PlatformMessage::Mouse(12, 34),
        });
}

TEST_F(SdlPlatformTest, WindowEventsBecomeResizeMoveAndClose)
{
    // An id other than the suite window's; its 320 x 200 must not appear between the 800 x 600 and
    // the minimized 0 x 0.
    const Uint32 otherWindow = SDL_GetWindowID(Window()) + 100;
    // Pushed events do not alter the real window, so the restore reports its actual 960 x 540 and
    // not the 800 x 600 announced before. The exposed event gives no message, and the window's
    // close and SDL's quit give one Closed each.
    ExpectMessages(
        {
            WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600),
            WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 200, otherWindow),
            WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
            WindowEvent(SDL_WINDOWEVENT_RESTORED),
            WindowEvent(SDL_WINDOWEVENT_MOVED, 40, 50),
            WindowEvent(SDL_WINDOWEVENT_EXPOSED),
            WindowEvent(SDL_WINDOWEVENT_CLOSE),
            SDL_Event{SDL_QUIT},
        },
        {
            PlatformMessage::Sized(800, 600),
            PlatformMessage::Sized(0, 0),
            PlatformMessage::Sized(960, 540), // a restored window reports its client size
            {MessageKind::Move, 0, 0.0f, 40, 50},
            PlatformMessage::Closed(),
            PlatformMessage::Closed(),
        });
}

TEST_F(SdlPlatformTest, CursorPositionIsInClientPixelsEvenOutsideTheWindow)
{
    struct Case
    {
        int dx;
        int dy;
    };
    // One point inside, one left of the window, one right of and above it. The display keeps the
    // pointer on screen, so the last needs room: (width - 960) / 2 + 1000 < width means a desktop
    // wider than 1040, and 20 pixels above the window a height of at least 580.
    for (const Case& offset : {Case{30, 40}, Case{-5, 7}, Case{1000, -20}})
    {
        SDL_WarpMouseGlobal(windowX + offset.dx, windowY + offset.dy);
        // The engine reads the cursor after the frame's message pump.
        Drain();
        int x = 0;
        int y = 0;
        platform->GetCursorPosition(x, y);
        EXPECT_EQ(x, offset.dx);
        EXPECT_EQ(y, offset.dy);
    }
}

// A second client of the display moves the pointer, as remote desktops, software KVMs and XTest
// drivers do: no raw device input reaches SDL, only the window's motion events. Xlib is loaded at
// run time, as SDL itself loads it.
class ForeignPointer
{
  public:
    // If the library, a function or the display cannot be had, display stays null and Ready()
    // tells the test.
    ForeignPointer()
    {
        library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        open = reinterpret_cast<OpenDisplay>(dlsym(library, "XOpenDisplay"));
        close = reinterpret_cast<CloseDisplay>(dlsym(library, "XCloseDisplay"));
        warp = reinterpret_cast<WarpPointer>(dlsym(library, "XWarpPointer"));
        sync = reinterpret_cast<Sync>(dlsym(library, "XSync"));
        root = reinterpret_cast<RootWindow>(dlsym(library, "XDefaultRootWindow"));
        // A null name makes Xlib take the display from the DISPLAY environment variable, the
        // connection being separate from SDL's.
        if (open && close && warp && sync && root)
            display = open(nullptr);
    }
    ~ForeignPointer()
    {
        // The display goes first: close points into the library, which may be unmapped after
        // dlclose.
        if (display)
            close(display);
        if (library)
            dlclose(library);
    }
    bool Ready() const { return display != nullptr; }
    // Coordinates count from the root window's corner, so they are desktop pixels. Call it only
    // when Ready().
    void MoveTo(int x, int y)
    {
        warp(display, 0, root(display), 0, 0, 0, 0, x, y);
        // Sends the request and waits until the server has handled it, so the motion is under way
        // before the test pumps; the 0 keeps events already queued.
        sync(display, 0);
    }

  private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using WarpPointer = int (*)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int);
    using Sync = int (*)(void*, int);
    using RootWindow = unsigned long (*)(void*);
    void* library = nullptr;
    void* display = nullptr;
    OpenDisplay open = nullptr;
    CloseDisplay close = nullptr;
    WarpPointer warp = nullptr;
    Sync sync = nullptr;
    RootWindow root = nullptr;
};

TEST_F(SdlPlatformTest, CursorFollowsAPointerMovedByAnotherClientOverTheWindow)
{
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11")
        GTEST_SKIP() << "the pointer is moved through X11";
    ForeignPointer pointer;
    ASSERT_TRUE(pointer.Ready());
    // SDL's own warp first: it refreshes SDL's global cache, which then no longer moves.
    SDL_WarpMouseGlobal(windowX + 480, windowY + 270);
    Drain();
    struct Point
    {
        int x;
        int y;
    };
    // A sketch dragged across the window, a step per frame.
    for (const Point& p : {Point{340, 158}, Point{355, 168}, Point{370, 178}, Point{600, 400}, Point{2, 3}})
    {
        // SDL's cached global position would still read (480, 270) from the warp above. None of
        // the points equals it, so a stale answer fails at each step.
        pointer.MoveTo(windowX + p.x, windowY + p.y);
        Drain();
        int x = 0;
        int y = 0;
        platform->GetCursorPosition(x, y);
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
    }
}

TEST_F(SdlPlatformTest, CursorIsVisibleWhileTheDisplayCounterIsNotNegative)
{
    // The counter starts at 0, drops by one per hide and rises by one per show, and the new count
    // is returned. Two hides therefore need two shows: after the first the count is -1 and the
    // pointer stays hidden.
    EXPECT_EQ(platform->ShowCursor(false), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(platform->ShowCursor(false), -2);
    EXPECT_EQ(platform->ShowCursor(true), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Back at 0, which also leaves the shared platform's counter as this test found it.
    EXPECT_EQ(platform->ShowCursor(true), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // The pointer shown is the system's arrow, not the window's default (on a bare X server a cross).
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor()) << "the shown pointer is the arrow set for the window";
}

TEST(SdlPlatformWithoutWindowTest, ContextNeedsAWindowAndDestroyingTwiceIsHarmless)
{
    KeepVideoRunning();
    // Separate from the suite's platform, so destroying its window leaves the fixture alone.
    Engine::SdlPlatform platform;
    std::string error;
    EXPECT_EQ(platform.CreateGLContext(3, 3, error), GLContextStatus::NoWindow);
    int x = 0;
    int y = 0;
    // A width of 0 is refused and leaves no window, yet the same platform can still create one
    // with a proper size afterwards.
    EXPECT_FALSE(platform.CreateMainWindow("Oremba", 0, 540, x, y));
    EXPECT_FALSE(platform.HasWindow());
    ASSERT_TRUE(platform.CreateMainWindow("Oremba", 320, 200, x, y));
    platform.DestroyMainWindow();
    platform.DestroyMainWindow();
    EXPECT_FALSE(platform.HasWindow());
    // Starting from -1 shows that GetDrawableSize writes 0 itself when there is no window, rather
    // than leaving its arguments untouched.
    int width = -1;
    int height = -1;
    platform.GetDrawableSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

} // namespace
