// Controllers become keyboard and mouse messages: every control, the thresholds, several controllers
// at once, unplugging mid-press, and a cursor that moves like a mouse.
#include "engine/platform/GamepadTranslator.h"

#include "engine/core/KeyCodes.h"
#include "engine/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace
{

// Empties the translator's queue, so each call returns what was produced since the last one. Some
// tests call it just to throw away messages they don't check.
std::vector<PlatformMessage> Take(GamepadTranslator& translator)
{
    std::vector<PlatformMessage> messages;
    PlatformMessage message;
    while (translator.Pop(message))
        messages.push_back(message);
    return messages;
}

PlatformMessage KeyDown(uint32_t vk)
{
    return PlatformMessage::Key(MessageKind::KeyDown, vk);
}
PlatformMessage KeyUp(uint32_t vk)
{
    return PlatformMessage::Key(MessageKind::KeyUp, vk);
}

} // namespace

// Table-driven: each row gives a press, its release and the exact messages expected for both.
// Vectors are compared in order, so the sequence counts as well as the content. For Back, Control
// goes down before R and comes up after it, so R is pressed and released while Control is held.
TEST(GamepadTranslatorTest, EveryControlPressesItsKeyOrButton)
{
    const struct
    {
        const char* name;
        GamepadEvent press;
        // A release need not be a return to zero: several rows stop at 0.1, which is low enough to
        // let go.
        GamepadEvent release;
        std::vector<PlatformMessage> down;
        // Empty for controls that hold nothing down, such as the shoulders, which send one wheel
        // turn per press.
        std::vector<PlatformMessage> up;
    } cases[] = {
        {"south jumps",
         GamepadEvent::Button(1, GamepadButton::South, true),
         GamepadEvent::Button(1, GamepadButton::South, false),
         {KeyDown(Key::Space)},
         {KeyUp(Key::Space)}},
        {"d-pad left runs left",
         GamepadEvent::Button(1, GamepadButton::DpadLeft, true),
         GamepadEvent::Button(1, GamepadButton::DpadLeft, false),
         {KeyDown(Key::Letter('A'))},
         {KeyUp(Key::Letter('A'))}},
        {"d-pad right runs right",
         GamepadEvent::Button(1, GamepadButton::DpadRight, true),
         GamepadEvent::Button(1, GamepadButton::DpadRight, false),
         {KeyDown(Key::Letter('D'))},
         {KeyUp(Key::Letter('D'))}},
        {"stick left runs left",
         GamepadEvent::Moved(1, GamepadAxis::LeftX, -0.9f),
         GamepadEvent::Moved(1, GamepadAxis::LeftX, 0.0f),
         {KeyDown(Key::Letter('A'))},
         {KeyUp(Key::Letter('A'))}},
        {"stick right runs right",
         GamepadEvent::Moved(1, GamepadAxis::LeftX, 0.7f),
         GamepadEvent::Moved(1, GamepadAxis::LeftX, 0.1f),
         {KeyDown(Key::Letter('D'))},
         {KeyUp(Key::Letter('D'))}},
        {"right trigger draws",
         GamepadEvent::Moved(1, GamepadAxis::RightTrigger, 1.0f),
         GamepadEvent::Moved(1, GamepadAxis::RightTrigger, 0.0f),
         {PlatformMessage::Button(MessageKind::ButtonDown, 0)},
         {PlatformMessage::Button(MessageKind::ButtonUp, 0)}},
        {"left trigger erases",
         GamepadEvent::Moved(1, GamepadAxis::LeftTrigger, 0.8f),
         GamepadEvent::Moved(1, GamepadAxis::LeftTrigger, 0.1f),
         {PlatformMessage::Button(MessageKind::ButtonDown, 1)},
         {PlatformMessage::Button(MessageKind::ButtonUp, 1)}},
        {"start is escape",
         GamepadEvent::Button(1, GamepadButton::Start, true),
         GamepadEvent::Button(1, GamepadButton::Start, false),
         {KeyDown(Key::Escape)},
         {KeyUp(Key::Escape)}},
        {"back is ctrl+r",
         GamepadEvent::Button(1, GamepadButton::Back, true),
         GamepadEvent::Button(1, GamepadButton::Back, false),
         {KeyDown(Key::Control), KeyDown(Key::Letter('R'))},
         {KeyUp(Key::Letter('R')), KeyUp(Key::Control)}},
        {"left shoulder turns the wheel up",
         GamepadEvent::Button(1, GamepadButton::LeftShoulder, true),
         GamepadEvent::Button(1, GamepadButton::LeftShoulder, false),
         {PlatformMessage::WheelBy(1.0f)},
         {}},
        {"right shoulder turns it down",
         GamepadEvent::Button(1, GamepadButton::RightShoulder, true),
         GamepadEvent::Button(1, GamepadButton::RightShoulder, false),
         {PlatformMessage::WheelBy(-1.0f)},
         {}},
        {"north does nothing",
         GamepadEvent::Button(1, GamepadButton::North, true),
         GamepadEvent::Button(1, GamepadButton::North, false),
         {},
         {}},
    };
    for (const auto& test : cases)
    {
        // A new translator for each row, so no key held by one control can hide the press of the
        // next.
        GamepadTranslator translator;
        translator.Handle(GamepadEvent::Plugged(1, true));
        translator.Handle(test.press);
        EXPECT_EQ(Take(translator), test.down) << test.name;
        translator.Handle(test.press);
        // Take has to stand first: it empties the queue even for rows that may repeat. With the
        // operands swapped, a second wheel turn would stay queued and turn up in the release
        // check. Rows with a release must stay silent here, because their key is already down.
        EXPECT_TRUE(Take(translator).empty() || test.up.empty())
            << test.name << ": a repeat presses nothing more";
        translator.Handle(test.release);
        EXPECT_EQ(Take(translator), test.up) << test.name;
    }
}

// Pressing needs more tilt than holding, so a stick resting near one threshold does not flicker.
// Here 0.45 does not press and 0.55 does, yet falling back to 0.4 keeps the key down. Controller 3
// is never announced as plugged in, and its events count all the same.
TEST(GamepadTranslatorTest, StickAndTriggersHaveHysteresis)
{
    GamepadTranslator translator;
    translator.Handle(GamepadEvent::Moved(3, GamepadAxis::LeftX, 0.45f));
    EXPECT_TRUE(Take(translator).empty()) << "below the press threshold";
    translator.Handle(GamepadEvent::Moved(3, GamepadAxis::LeftX, 0.55f));
    EXPECT_EQ(Take(translator), std::vector<PlatformMessage>{KeyDown(Key::Letter('D'))});
    translator.Handle(GamepadEvent::Moved(3, GamepadAxis::LeftX, 0.4f));
    EXPECT_TRUE(Take(translator).empty()) << "still above the release threshold";
    // One event jumps from right to left. Both changes must come out of it, with the new key going
    // down before the old one comes up.
    translator.Handle(GamepadEvent::Moved(3, GamepadAxis::LeftX, -0.6f));
    EXPECT_EQ(Take(translator),
              (std::vector<PlatformMessage>{KeyDown(Key::Letter('A')), KeyUp(Key::Letter('D'))}));
    translator.Handle(GamepadEvent::Moved(3, GamepadAxis::RightTrigger, 0.6f));
    // Both moves are handled before the queue is read, so a release at 0.35 would show up as an
    // extra ButtonUp.
    translator.Handle(GamepadEvent::Moved(3, GamepadAxis::RightTrigger, 0.35f));
    EXPECT_EQ(Take(translator),
              std::vector<PlatformMessage>{PlatformMessage::Button(MessageKind::ButtonDown, 0)});
    // Comparisons with NaN are false, so a test such as "below the release threshold" would not
    // let go. Without special care the button would stay held.
    translator.Handle(GamepadEvent::Moved(3, GamepadAxis::RightTrigger, std::nanf("")));
    EXPECT_EQ(Take(translator),
              std::vector<PlatformMessage>{PlatformMessage::Button(MessageKind::ButtonUp, 0)})
        << "a value that is not a number reads as released";
}

TEST(GamepadTranslatorTest, AKeyStaysDownWhileAnyControllerHoldsItAndUnpluggingLetsGo)
{
    GamepadTranslator translator;
    translator.Handle(GamepadEvent::Plugged(1, true));
    translator.Handle(GamepadEvent::Plugged(2, true));
    EXPECT_EQ(translator.ConnectedCount(), 2);
    // The two controllers reach the same key through different controls, the d-pad and the stick.
    // Just the first holder sends a KeyDown.
    translator.Handle(GamepadEvent::Button(1, GamepadButton::DpadRight, true));
    translator.Handle(GamepadEvent::Moved(2, GamepadAxis::LeftX, 1.0f));
    EXPECT_EQ(Take(translator), std::vector<PlatformMessage>{KeyDown(Key::Letter('D'))});
    // The key comes up when its last holder lets go, not when the first one does.
    translator.Handle(GamepadEvent::Button(1, GamepadButton::DpadRight, false));
    EXPECT_TRUE(Take(translator).empty()) << "the second controller still holds it";
    translator.Handle(GamepadEvent::Button(2, GamepadButton::South, true));
    translator.Handle(GamepadEvent::Moved(2, GamepadAxis::RightTrigger, 1.0f));
    // Discards the presses of Space and the mouse button; what counts is that controller 2 now
    // holds three things.
    Take(translator);
    // No release events come from a controller that is pulled out, so the translator must send
    // them itself. Otherwise D, Space and the button would stay down for good.
    translator.Handle(GamepadEvent::Plugged(2, false));
    EXPECT_EQ(Take(translator),
              (std::vector<PlatformMessage>{KeyUp(Key::Letter('D')), KeyUp(Key::Space),
                                            PlatformMessage::Button(MessageKind::ButtonUp, 0)}));
    EXPECT_EQ(translator.ConnectedCount(), 1);
    // The controller's holds were already dropped, so the releases must not be sent twice.
    translator.Handle(GamepadEvent::Plugged(2, false));
    EXPECT_TRUE(Take(translator).empty()) << "a second unplug changes nothing";
}

TEST(GamepadTranslatorTest, TheRightStickMovesTheCursorLikeAMouse)
{
    // MoveCursor takes the position by reference and updates it. The caller owns the cursor, and
    // the stick adds to wherever it is.
    GamepadTranslator translator;
    int x = 100;
    int y = 300;
    translator.Handle(GamepadEvent::Moved(1, GamepadAxis::RightX, 0.15f));
    // The return value tells whether the cursor moved; a tilt of 0.15 is treated as a stick at
    // rest.
    EXPECT_FALSE(translator.MoveCursor(1.0 / 60.0, x, y, 960, 540)) << "inside the dead zone";
    translator.Handle(GamepadEvent::Moved(1, GamepadAxis::RightX, 1.0f));
    // A single axis event drives all 30 frames, since the tilt is remembered until the next event.
    // Half a second at 1200 pixels a second is 600 pixels, or 20 a frame, so x goes from 100 to
    // about 700.
    for (int frame = 0; frame < 30; ++frame)
        translator.MoveCursor(1.0 / 60.0, x, y, 960, 540);
    EXPECT_NEAR(x, 100 + 600, 1) << "full tilt crosses 1200 pixels a second";
    EXPECT_EQ(y, 300);
    std::vector<PlatformMessage> moves = Take(translator);
    // Each moving frame queues one mouse message, and the frame inside the dead zone queued none.
    ASSERT_EQ(moves.size(), 30u);
    EXPECT_EQ(moves.back(), PlatformMessage::Mouse(x, y));

    // Half tilt is a quarter of the speed past the dead zone: slow enough to aim.
    translator.Handle(GamepadEvent::Moved(1, GamepadAxis::RightX, 0.0f));
    // The expected quarter fits a dead zone that ends at 0.2: (0.6 - 0.2) / 0.8 is 0.5, and 0.5
    // squared is 0.25. Negative y is up, as in window coordinates.
    translator.Handle(GamepadEvent::Moved(1, GamepadAxis::RightY, -0.6f));
    const int startY = y;
    // One second at 300 pixels a second takes y from 300 to about 0, all the room there is above.
    // A longer run would be cut off at the edge and no longer measure the speed.
    for (int frame = 0; frame < 60; ++frame)
        translator.MoveCursor(1.0 / 60.0, x, y, 960, 540);
    EXPECT_NEAR(startY - y, 1200.0 * 0.25, 2) << "up, a quarter of the full speed";

    // The mouse moved the cursor meanwhile: the stick goes on from there, and stops at the edge.
    x = 950;
    y = 10;
    // Full tilt towards the top right corner, with 9 pixels left to the right and 10 above, so
    // both axes reach the edge long before the 60 frames are over.
    translator.Handle(GamepadEvent::Moved(1, GamepadAxis::RightX, 1.0f));
    translator.Handle(GamepadEvent::Moved(1, GamepadAxis::RightY, -1.0f));
    for (int frame = 0; frame < 60; ++frame)
        translator.MoveCursor(1.0 / 60.0, x, y, 960, 540);
    // The last valid column is the width minus one, 960 - 1 = 959, and the top row is 0.
    EXPECT_EQ(x, 959);
    EXPECT_EQ(y, 0);
}
