/*
 * Pins down the simulated platform that engine tests can run on: a clock moved by calls, messages
 * released pump by pump, recorded message boxes, a cursor counter and a virtual window. Each test
 * builds its own platform, so no state passes from one to the next. Queued messages reach the
 * checks through Pump, which yields what a single pump delivered. The tests use the default
 * headless graphics except the last, which asks for real OpenGL and so needs a display.
 */
#include "engine/platform/test/TestPlatform.h"

#include "engine/platform/PlatformTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Engine::GLContextStatus;
using Engine::MessageBoxIcon;
using Engine::MessageKind;
using Engine::PlatformMessage;
using Engine::TestPlatform;

namespace
{

using PlatformTestSupport::Pump;

// The steps 0.25, 0.5 and 0.125 are binary fractions, so their sum 0.875 is exact and can be
// compared without a tolerance.
TEST(TestPlatformTest, ClockMovesOnlyByAdvanceSleepAndSpin)
{
    TestPlatform platform;
    EXPECT_EQ(platform.NowSeconds(), 0.0);
    platform.Advance(0.25);
    platform.Sleep(0.5);
    platform.Spin(0.125);
    EXPECT_EQ(platform.NowSeconds(), 0.875);
    // A NaN or infinite step would spoil all later readings, because no further step could bring
    // the clock back to a finite time. The nine calls must therefore leave it untouched.
    for (const double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    {
        platform.Advance(bad);
        platform.Sleep(bad);
        platform.Spin(bad);
    }
    EXPECT_EQ(platform.NowSeconds(), 0.875) << "the clock never goes back or jumps to infinity";
}

// Mirrors a frame limiter: sleep for the bulk of the remaining time, then spin for the rest. It
// runs 1000 frames so that rounding errors get a chance to show as the clock value grows.
TEST(TestPlatformTest, PacingLoopEndsEveryFrameExactlyOnItsTarget)
{
    TestPlatform platform;
    constexpr double FrameTime = 1.0 / 60.0;
    for (int frame = 0; frame < 1000; ++frame)
    {
        const double target = platform.NowSeconds() + FrameTime;
        platform.Advance(0.004 + 0.00001 * (frame % 7)); // the frame's own work
        int passes = 0;
        // The remaining time is recomputed from the clock on each pass. In a typical frame about
        // 12.7 ms remain after the work, the sleep takes about 11.7 ms of them and the spin the
        // last millisecond, so two passes are enough.
        for (double remaining = target - platform.NowSeconds(); remaining > 0.0;
             remaining = target - platform.NowSeconds())
        {
            // A remainder too small to change the clock would loop forever; the bound of three
            // passes turns that into a failure instead of a hang.
            ASSERT_LT(++passes, 4) << "frame " << frame << " does not terminate";
            // The sleep branch needs more than 2 ms left, so the length passed to Sleep stays
            // above 1 ms and cannot be negative.
            if (remaining > 0.002)
                platform.Sleep(remaining - 0.001);
            else
                platform.Spin(remaining);
        }
        ASSERT_EQ(platform.NowSeconds(), target) << "frame " << frame;
    }
}

TEST(TestPlatformTest, ScriptedMessagesArriveInThePumpOfTheirFrame)
{
    TestPlatform platform;
    // Frames count pumps from zero: frame 0 is the first Pump and frame 2 the third. They are
    // queued out of order here to show that the frame number decides the pump, while messages of
    // one pump keep their queueing order.
    platform.QueueAtFrame(2, PlatformMessage::Key(MessageKind::KeyDown, 0x41));
    platform.QueueAtFrame(0, PlatformMessage::Mouse(3, 4));
    // Queue names no frame, so the message joins the next pump, behind the mouse message already
    // waiting for it.
    platform.Queue(PlatformMessage::WheelBy(1.0f));
    platform.QueueAtFrame(2, PlatformMessage::Key(MessageKind::KeyUp, 0x41));

    PlatformMessage message;
    EXPECT_FALSE(platform.PollMessage(message)) << "nothing before the first pump";
    EXPECT_THAT(Pump(platform),
                testing::ElementsAre(PlatformMessage::Mouse(3, 4), PlatformMessage::WheelBy(1.0f)));
    int x = 0;
    int y = 0;
    // Pumping the mouse message also moved the cursor, so polling the position agrees with the
    // message stream.
    platform.GetCursorPosition(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_THAT(Pump(platform), testing::IsEmpty());
    EXPECT_THAT(Pump(platform), testing::ElementsAre(PlatformMessage::Key(MessageKind::KeyDown, 0x41),
                                                     PlatformMessage::Key(MessageKind::KeyUp, 0x41)));
    EXPECT_EQ(platform.PumpCount(), 3u);

    // Three pumps are done, so frame 1 has passed; the message is delivered by the next pump,
    // ahead of the one queued after it.
    platform.QueueAtFrame(1, PlatformMessage::Closed());
    platform.Queue(PlatformMessage::Sized(10, 20));
    EXPECT_THAT(Pump(platform),
                testing::ElementsAre(PlatformMessage::Closed(), PlatformMessage::Sized(10, 20)))
        << "a message for a frame gone by is not lost";
}

TEST(TestPlatformTest, PressAndReleaseReportAltAndF10AsSystemKeys)
{
    TestPlatform platform;
    platform.Press(0x41);
    platform.Release(0x41);
    // While 0x12 is held, 0x73 is reported as a system key, on release as well as on press. The
    // release of 0x12 itself is still a system message.
    platform.Press(0x12);
    platform.Press(0x73);
    platform.Release(0x73);
    platform.Release(0x12);
    // 0x79 is a system key by itself, but holding it does not affect others: 0x20 pressed next is
    // a plain KeyDown.
    platform.Press(0x79);
    platform.Press(0x20);
    EXPECT_THAT(Pump(platform), testing::ElementsAre(PlatformMessage::Key(MessageKind::KeyDown, 0x41),
                                                     PlatformMessage::Key(MessageKind::KeyUp, 0x41),
                                                     PlatformMessage::Key(MessageKind::SystemKeyDown, 0x12),
                                                     PlatformMessage::Key(MessageKind::SystemKeyDown, 0x73),
                                                     PlatformMessage::Key(MessageKind::SystemKeyUp, 0x73),
                                                     PlatformMessage::Key(MessageKind::SystemKeyUp, 0x12),
                                                     PlatformMessage::Key(MessageKind::SystemKeyDown, 0x79),
                                                     PlatformMessage::Key(MessageKind::KeyDown, 0x20)));
}

TEST(TestPlatformTest, MessageBoxesAreRecordedAndPrinted)
{
    TestPlatform platform;
    // The capture has to start before the first box is shown, or its text would go to the real
    // output and be absent from the string checked below.
    testing::internal::CaptureStdout();
    platform.ShowMessageBox("Failed to create the window", "ERROR", MessageBoxIcon::Error);
    platform.ShowMessageBox("OpenGL 3.3 is not supported!", "OpenGL 3.3 Not Supported",
                            MessageBoxIcon::Information);
    const std::string printed = testing::internal::GetCapturedStdout();

    ASSERT_EQ(platform.MessageBoxes().size(), 2u);
    EXPECT_EQ(platform.MessageBoxes()[0].text, "Failed to create the window");
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "ERROR");
    EXPECT_EQ(platform.MessageBoxes()[0].icon, MessageBoxIcon::Error);
    EXPECT_EQ(platform.MessageBoxes()[1].caption, "OpenGL 3.3 Not Supported");
    EXPECT_EQ(platform.MessageBoxes()[1].icon, MessageBoxIcon::Information);
    EXPECT_THAT(printed, testing::HasSubstr("Failed to create the window"));
    EXPECT_THAT(printed, testing::HasSubstr("OpenGL 3.3 is not supported!"));
}

// ShowCursor returns the counter after the change, and the counter is not clamped in either
// direction: two hides give -2, and three shows then lead through -1 and 0 to 1.
TEST(TestPlatformTest, CursorDisplayCounterStartsAtZero)
{
    TestPlatform platform;
    EXPECT_EQ(platform.ShowCursor(false), -1);
    EXPECT_EQ(platform.ShowCursor(false), -2);
    EXPECT_EQ(platform.ShowCursor(true), -1);
    EXPECT_EQ(platform.ShowCursor(true), 0);
    EXPECT_EQ(platform.ShowCursor(true), 1);
    EXPECT_EQ(platform.CursorCounter(), 1);
}

TEST(TestPlatformTest, WindowModesChangeTheVirtualWindowAndReportTheResize)
{
    TestPlatform platform;
    int x = 0;
    int y = 0;
    // A negative width makes creation fail, and the same platform can still create a window
    // afterwards.
    EXPECT_FALSE(platform.CreateMainWindow("Oremba", -960, 540, x, y));
    ASSERT_TRUE(platform.CreateMainWindow("Oremba", 960, 540, x, y));
    // The window is centred on a 1920 by 1080 screen: (1920 - 960) / 2 = 480 and (1080 - 540) / 2
    // = 270.
    EXPECT_EQ(x, 480);
    EXPECT_EQ(y, 270);
    EXPECT_EQ(platform.WindowTitle(), "Oremba");
    // Creating the window queues no resize, so code under test must ask for the initial size
    // itself.
    EXPECT_THAT(Pump(platform), testing::IsEmpty());

    platform.SetFullscreenMode();
    EXPECT_TRUE(platform.IsFullscreen());
    int width = 0;
    int height = 0;
    platform.GetDrawableSize(width, height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_THAT(Pump(platform), testing::ElementsAre(PlatformMessage::Sized(1920, 1080)));

    platform.SetWindowedMode(100, 50, 960, 540);
    EXPECT_FALSE(platform.IsFullscreen());
    platform.GetWindowPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // This call only moves the window. The pump below therefore finds just the resize caused by
    // leaving fullscreen in the call before.
    platform.SetWindowedMode(120, 60, 960, 540);
    EXPECT_THAT(Pump(platform), testing::ElementsAre(PlatformMessage::Sized(960, 540)))
        << "an unchanged size sends no second resize";

    platform.DestroyMainWindow();
    EXPECT_FALSE(platform.HasWindow());
    platform.GetDrawableSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// The missing window is reported before the missing graphics, so the same call gives NoWindow
// first and Headless once a window exists. Headless is not treated as an error: the error text and
// the list of boxes stay empty.
TEST(TestPlatformTest, HeadlessGivesNoContextAndNoMessage)
{
    TestPlatform platform;
    std::string error;
    EXPECT_EQ(platform.CreateGLContext(3, 3, error), GLContextStatus::NoWindow);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(platform.CreateMainWindow("Oremba", 960, 540, x, y));
    EXPECT_EQ(platform.CreateGLContext(3, 3, error), GLContextStatus::Headless);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(platform.MessageBoxes().empty());
    // Swapping without a context must simply return, so frame code can run unchanged in headless
    // tests.
    platform.SwapBuffers();
}

TEST(TestPlatformTest, OpenGLGivesACoreContextWhosePixelsReadBack)
{
    TestPlatform platform(TestPlatform::Graphics::OpenGL);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(platform.CreateMainWindow("Oremba", 320, 200, x, y))
        << "needs a display (run under xvfb-run)";
    EXPECT_EQ(x, 800);
    EXPECT_EQ(y, 440);
    std::string error;
    ASSERT_EQ(platform.CreateGLContext(3, 3, error), GLContextStatus::Ok) << error;
    int width = 0;
    int height = 0;
    platform.GetDrawableSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    PlatformTestSupport::ExpectEngineInitialState(width, height);

    // The drawable follows the window: a larger window is drawn and read back in full.
    platform.SetWindowedMode(0, 0, 400, 300);
    platform.GetDrawableSize(width, height);
    ASSERT_EQ(width, 400);
    ASSERT_EQ(height, 300);
    // Viewport and scissor box do not follow the window by themselves. glClear is limited by the
    // scissor box, so without widening it the far corner (399, 299), outside the first 320 by 200
    // area, would not turn blue.
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(PlatformTestSupport::ReadPixel(399, 299), (std::array<int, 4>{0, 0, 255, 255}));
    // Pixel (5, 5) lies inside the 10 by 10 box and turns green; (15, 5) lies outside and keeps
    // the blue of the previous clear.
    glScissor(0, 0, 10, 10);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(PlatformTestSupport::ReadPixel(5, 5), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(PlatformTestSupport::ReadPixel(15, 5), (std::array<int, 4>{0, 0, 255, 255}))
        << "the scissor test is on";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    platform.SwapBuffers();
}

} // namespace
