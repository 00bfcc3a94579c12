/*
 * Feeds scripted key, button, wheel and cursor input through the window manager and checks the
 * per-frame states that the input manager derives from it. A key or button goes through Up,
 * Triggered, Held and Released, with Triggered and Released lasting one frame each. Several
 * changes that arrive between two frames are played back one per frame, so a quick tap is still
 * seen. State lives in singletons, and what a test queues is consumed by the next Frame call, or
 * by the main loop in the test that uses Run.
 */
#include "support/AppTest.h"

#include "engine/window/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/window/WindowManager.h"

using namespace Engine;

namespace Testing
{

class InputManagerTest : public AppTest
{
  protected:
    /// One frame of the window and input systems: pump, then advance the states.
    InputManager::State Frame(uint32_t key = Key::Space)
    {
        // The pump has to come first: it hands the queued messages to the input manager, whose
        // update then turns them into the state returned below.
        WindowManager::Instance()->Update();
        InputManager::Instance()->Update();
        return InputManager::Instance()->GetKey(key);
    }
    using Step = std::vector<PlatformMessage>;
};

TEST_F(InputManagerTest, KeyTimelines)
{
    const PlatformMessage down = PlatformMessage::Key(MessageKind::KeyDown, Key::Space);
    const PlatformMessage up = PlatformMessage::Key(MessageKind::KeyUp, Key::Space);
    struct Case
    {
        const char* name;
        // Each inner list holds the messages that arrive before one frame, and an empty list is a
        // frame without input. Expected needs one state per list, because the loop below uses the
        // same index for both.
        std::vector<Step> frames;
        std::vector<InputManager::State> expected;
    };
    using S = InputManager::State;
    // Two taps before frame 0 show how changes are spread out: frame 0 takes the first press,
    // frame 1 its release, frame 2 the second press, frame 3 its release, and frame 4 is Up. A
    // repeated KeyDown on a key that is already down is not a new change, so auto-repeat yields no
    // second Triggered.
    const Case cases[] = {
        {"pressed and released between two frames is pressed in one and released in the next",
         {{down, up}, {}, {}},
         {S::Triggered, S::Released, S::Up}},
        {"a tap, then pressed again", {{down, up}, {down}, {}, {}}, {S::Triggered, S::Released, S::Triggered, S::Held}},
        {"two taps between two frames", {{down, up, down, up}, {}, {}, {}, {}},
         {S::Triggered, S::Released, S::Triggered, S::Released, S::Up}},
        {"a tap and a press between two frames", {{down, up, down}, {}, {}, {}},
         {S::Triggered, S::Released, S::Triggered, S::Held}},
        {"released and pressed again between two frames while held", {{down}, {}, {up, down}, {}, {}},
         {S::Triggered, S::Held, S::Released, S::Triggered, S::Held}},
        {"a tap, and a later tap while the first is shown", {{down, up}, {down, up}, {}, {}, {}},
         {S::Triggered, S::Released, S::Triggered, S::Released, S::Up}},
        {"a stray release changes nothing", {{up}, {}}, {S::Up, S::Up}},
        {"held", {{down}, {}, {}}, {S::Triggered, S::Held, S::Held}},
        {"auto-repeat stays held", {{down}, {down}, {down}, {}}, {S::Triggered, S::Held, S::Held, S::Held}},
        {"released the frame after", {{down}, {up}, {}}, {S::Triggered, S::Released, S::Up}},
        {"released later", {{down}, {}, {up}, {}}, {S::Triggered, S::Held, S::Released, S::Up}},
    };
    for (const Case& c : cases)
    {
        // Cases must not inherit key state: the second one ends with the key Held, which would
        // spoil the Triggered that the third expects in its first frame.
        InputManager::Instance()->Initialize();
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            for (const PlatformMessage& m : c.frames[i])
                platform->Queue(m);
            EXPECT_EQ(Frame(), c.expected[i]) << c.name << ", frame " << i;
        }
    }
}

TEST_F(InputManagerTest, MouseIsCentredWithYUpAndItsDeltaLagsOneFrame)
{
    InputManager* input = InputManager::Instance();
    // The origin moves to the middle of the client area and y is flipped: x = 0 - 480 and y = 270
    // - 0.
    platform->SetCursorPosition(0, 0);
    Frame();
    EXPECT_EQ(input->mousePosition, (Vec2{-480, 270})) << "top-left corner of the 960 x 540 client area";
    EXPECT_TRUE(input->mouseInside);
    platform->SetCursorPosition(490, 270);
    Frame();
    EXPECT_EQ(input->mousePosition, (Vec2{10, 0}));
    // This is the move from the starting position (0, 0) to the corner, made in the first frame.
    // The step from (-480, 270) to (10, 0), which is (490, -270), only shows in the third.
    EXPECT_EQ(input->mouseDelta, (Vec2{-480, 270})) << "the delta reported is the previous frame's movement";
    Frame();
    EXPECT_EQ(input->mouseDelta, (Vec2{490, -270}));
    // A negative x lies left of the client area, which is enough to count as outside although y is
    // within it.
    platform->SetCursorPosition(-5, 10);
    Frame();
    EXPECT_FALSE(input->mouseInside);
}

TEST_F(InputManagerTest, WheelKeepsTheLastNotchOfTheFrameAndDoubleClickRetriggers)
{
    InputManager* input = InputManager::Instance();
    platform->Queue(PlatformMessage::WheelBy(1.0f));
    // The later notch replaces the earlier one; adding them up would give -1.
    platform->Queue(PlatformMessage::WheelBy(-2.0f));
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonDown, InputManager::Left));
    Frame();
    EXPECT_EQ(input->wheel, -2.0f);
    EXPECT_EQ(input->GetButton(InputManager::Left), InputManager::Triggered);
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonUp, InputManager::Left));
    // No separate ButtonDown is queued, so the double-click message itself has to act as a press
    // of the left button, played back after the release queued before it.
    platform->Queue({MessageKind::DoubleClick, 0, 0.0f, 0, 0});
    Frame();
    // Wheel movement belongs to one frame, so a frame without a wheel message reads zero.
    EXPECT_EQ(input->wheel, 0.0f);
    EXPECT_TRUE(input->doubleClick);
    EXPECT_EQ(input->GetButton(InputManager::Left), InputManager::Released)
        << "the release before the double-click is seen";
    Frame();
    EXPECT_FALSE(input->doubleClick) << "cleared at the start of every pump";
    EXPECT_EQ(input->GetButton(InputManager::Left), InputManager::Triggered)
        << "and the double-click's press after it";
    Frame();
    EXPECT_EQ(input->GetButton(InputManager::Left), InputManager::Held);
}

TEST_F(InputManagerTest, AClickBetweenTwoFramesIsSeenAndAFloodOfTapsNeverLeavesAKeyDown)
{
    InputManager* input = InputManager::Instance();
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonDown, InputManager::Right));
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonUp, InputManager::Right));
    Frame();
    EXPECT_EQ(input->GetButton(InputManager::Right), InputManager::Triggered);
    Frame();
    EXPECT_EQ(input->GetButton(InputManager::Right), InputManager::Released);
    Frame();
    EXPECT_EQ(input->GetButton(InputManager::Right), InputManager::Up);

    // A hundred changes arrive before a single frame, to fill the store of pending changes.
    for (int i = 0; i < 50; ++i)
    {
        platform->Queue(PlatformMessage::Key(MessageKind::KeyDown, Key::Space));
        platform->Queue(PlatformMessage::Key(MessageKind::KeyUp, Key::Space));
    }
    int presses = 0;
    // This is more frames than there are pending changes to play back, so the key has settled when
    // the loop ends. The comparison adds 1 for each frame that shows a press.
    for (int frame = 0; frame < 3 * InputManager::MaxPending; ++frame)
        presses += Frame() == InputManager::Triggered;
    // A tap uses up two changes, a press and a release, hence half of MaxPending.
    EXPECT_GE(presses, InputManager::MaxPending / 2) << "the taps are shown one after another";
    // Whatever is dropped from a flood, the last real state of the key must win, or the key would
    // stay stuck down.
    EXPECT_EQ(Frame(), InputManager::Up) << "and the key ends up as it was left";
    // Even steps press and odd steps release, so the 50 messages end with a release and the extra
    // KeyDown after them makes a press the final state.
    for (int i = 0; i < 50; ++i)
        platform->Queue(PlatformMessage::Key(i % 2 ? MessageKind::KeyUp : MessageKind::KeyDown, Key::Space));
    platform->Queue(PlatformMessage::Key(MessageKind::KeyDown, Key::Space));
    for (int frame = 0; frame < 3 * InputManager::MaxPending; ++frame)
        Frame();
    EXPECT_EQ(Frame(), InputManager::Held) << "a flood that ends with a press leaves the key down";
}

TEST_F(InputManagerTest, AQuickAltF4BetweenTwoFramesQuits)
{
    // Both keys are down and up again within one pump, so looking only at where they ended would
    // miss the combination.
    platform->QueueAtFrame(2, PlatformMessage::KeyStroke(true, Key::Alt, true));
    platform->QueueAtFrame(2, PlatformMessage::KeyStroke(true, Key::F4, true));
    platform->QueueAtFrame(2, PlatformMessage::KeyStroke(false, Key::F4, true));
    platform->QueueAtFrame(2, PlatformMessage::KeyStroke(false, Key::Alt, false));
    // A fallback that ends the main loop if the shortcut is not recognised, so the test then fails
    // on the frame count instead of running on.
    platform->QueueAtFrame(40, PlatformMessage::Closed());
    Run();
    // Frames are numbered from 0, so quitting in frame 2 makes three.
    EXPECT_EQ(app->stats.Frames(), 3u) << "the frame that saw the keys was the last";
}

TEST_F(InputManagerTest, KeyCodesOutsideTheTableAreIgnored)
{
    platform->Queue(PlatformMessage::Key(MessageKind::KeyDown, 300));
    Frame();
    // The read with an index outside the table must be handled as well as the write, and it
    // reports Up.
    EXPECT_EQ(InputManager::Instance()->GetKey(300), InputManager::Up);
}

} // namespace Testing
