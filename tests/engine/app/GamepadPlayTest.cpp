// A controller through the test backend's input script plays the whole application exactly as the
// keyboard and mouse do: the same input states every frame and the same bodies at the end.
#include "LaunchFixture.h"

#include "engine/core/KeyCodes.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/PoseHash.h"
#include "engine/physics/World.h"
#include "engine/window/InputManager.h"

#include <box2d/box2d.h>

using namespace Engine;

namespace Testing
{

namespace
{

// The closing frame still runs its logic, so a run gives the frames 0 to 140, which are 141
// snapshots.
constexpr uint64_t CloseAt = 140;

struct Snapshot
{
    // Same order as the key list in Watcher: A, D, Space, Control, R, Escape, Shift. The tests use
    // the index directly, 0 for A and 1 for D.
    std::array<InputManager::State, 7> keys{};
    std::array<InputManager::State, 2> buttons{};
    float wheel = 0.0f;
    bool operator==(const Snapshot&) const = default;
};

/// Every frame: what the input manager says, and a push of every dynamic body by it.
struct Watcher
{
    std::vector<Snapshot> frames;
    // Pose hash and body count as "hash/bodies", filled in the closing frame only; an empty string
    // means that frame was never reached.
    std::string finalPoses;
    // Kept outside Snapshot, so the cursor takes no part in comparing the two runs.
    std::vector<float> mouseX;

    // Runs as the hook of RunGame, once per frame. Turning the input into impulses lets even a
    // one-frame difference carry on into the poses at the end.
    void operator()(TestPlatform& platform)
    {
        const InputManager& input = *InputManager::Instance();
        Snapshot snapshot;
        const uint32_t keys[] = {Key::Letter('A'), Key::Letter('D'), Key::Space, Key::Control,
                                 Key::Letter('R'), Key::Escape,      Key::Shift};
        for (size_t i = 0; i < snapshot.keys.size(); ++i)
            snapshot.keys[i] = input.GetKey(keys[i]);
        snapshot.buttons = {input.GetButton(InputManager::Left), input.GetButton(InputManager::Right)};
        snapshot.wheel = input.wheel;
        frames.push_back(snapshot);
        mouseX.push_back(input.mousePosition.x);
        // Without a world there is nothing to push, but the snapshot has been stored already.
        if (const World* world = PhysicsManager::WorldIfAny())
        {
            // A and D together cancel out to 0. Space gives its 6 only in the frame it goes down,
            // however long it is held.
            b2Vec2 push((input.IsDown(Key::Letter('D')) ? 0.5f : 0.0f) -
                            (input.IsDown(Key::Letter('A')) ? 0.5f : 0.0f),
                        input.IsTriggered(Key::Space) ? 6.0f : 0.0f);
            // Held begins after the Triggered frame, so the frame of the press itself adds
            // nothing.
            if (input.GetButton(InputManager::Left) == InputManager::Held)
                push.y += 0.4f;
            push.y += input.wheel;
            // Static and kinematic bodies are passed over, and the `true` in the impulse call
            // wakes sleeping ones, which would otherwise ignore the push.
            for (b2Body* body = world->GetB2World()->GetBodyList(); body; body = body->GetNext())
                if (body->GetType() == b2_dynamicBody)
                    body->ApplyLinearImpulseToCenter(push, true);
        }
        if (platform.PumpCount() - 1 == CloseAt)
        {
            const PoseHash pose = PoseHash::OfPhysicsWorld();
            finalPoses = std::to_string(pose.hash) + "/" + std::to_string(pose.bodies);
        }
    }
};

} // namespace

using GamepadPlayTest = LaunchFixture;

// The same actions are scripted twice at the same frames: the stick or the pad for A and D, South
// for Space, the right and left triggers for the left and right mouse buttons, the shoulders for
// the wheel, Back for Control with R, and Start for Escape.
TEST_F(GamepadPlayTest, AControllerPlaysTheSameAsItsKeyboardAndMouseEquivalent)
{
    Watcher keyboard;
    const auto keys = [](TestPlatform& platform)
    {
        const auto stroke = [&platform](uint64_t down, uint64_t up, uint32_t vk)
        {
            platform.QueueAtFrame(down, PlatformMessage::Key(MessageKind::KeyDown, vk));
            platform.QueueAtFrame(up, PlatformMessage::Key(MessageKind::KeyUp, vk));
        };
        stroke(5, 40, Key::Letter('D'));
        stroke(10, 12, Key::Space);
        stroke(50, 70, Key::Letter('A'));
        platform.QueueAtFrame(80, PlatformMessage::Button(MessageKind::ButtonDown, 0));
        platform.QueueAtFrame(100, PlatformMessage::Button(MessageKind::ButtonUp, 0));
        // The order of these calls does not matter across frames: this press for frame 85 is
        // queued after the release for frame 100.
        platform.QueueAtFrame(85, PlatformMessage::Button(MessageKind::ButtonDown, 1));
        platform.QueueAtFrame(95, PlatformMessage::Button(MessageKind::ButtonUp, 1));
        platform.QueueAtFrame(90, PlatformMessage::WheelBy(1.0f));
        platform.QueueAtFrame(92, PlatformMessage::WheelBy(-1.0f));
        platform.QueueAtFrame(110, PlatformMessage::Key(MessageKind::KeyDown, Key::Control));
        platform.QueueAtFrame(110, PlatformMessage::Key(MessageKind::KeyDown, Key::Letter('R')));
        platform.QueueAtFrame(113, PlatformMessage::Key(MessageKind::KeyUp, Key::Letter('R')));
        platform.QueueAtFrame(113, PlatformMessage::Key(MessageKind::KeyUp, Key::Control));
        stroke(120, 121, Key::Escape);
        platform.QueueAtFrame(CloseAt, PlatformMessage::Closed());
    };
    // std::function copies what it is given. Without std::ref the frames would be collected in a
    // copy and this watcher would stay empty.
    RunGame({}, keys, std::ref(keyboard));

    Watcher controller;
    const auto pad = [](TestPlatform& platform)
    {
        const auto button = [&platform](uint64_t down, uint64_t up, GamepadButton which)
        {
            // The 7 identifies the controller and must be the one that was plugged in at frame 0.
            platform.QueueGamepadAtFrame(down, GamepadEvent::Button(7, which, true));
            platform.QueueGamepadAtFrame(up, GamepadEvent::Button(7, which, false));
        };
        platform.QueueGamepadAtFrame(0, GamepadEvent::Plugged(7, true));
        platform.QueueGamepadAtFrame(5, GamepadEvent::Moved(7, GamepadAxis::LeftX, 1.0f));
        platform.QueueGamepadAtFrame(40, GamepadEvent::Moved(7, GamepadAxis::LeftX, 0.0f));
        button(10, 12, GamepadButton::South);
        button(50, 70, GamepadButton::DpadLeft);
        platform.QueueGamepadAtFrame(80, GamepadEvent::Moved(7, GamepadAxis::RightTrigger, 1.0f));
        platform.QueueGamepadAtFrame(100, GamepadEvent::Moved(7, GamepadAxis::RightTrigger, 0.0f));
        // A trigger is an axis, and 0.9 already counts as a pressed button, just like the full 1.0
        // of the other trigger.
        platform.QueueGamepadAtFrame(85, GamepadEvent::Moved(7, GamepadAxis::LeftTrigger, 0.9f));
        platform.QueueGamepadAtFrame(95, GamepadEvent::Moved(7, GamepadAxis::LeftTrigger, 0.0f));
        // The press alone makes one wheel step; the release a frame later must add none, as the
        // keyboard script has no counterpart for it.
        button(90, 91, GamepadButton::LeftShoulder);
        button(92, 93, GamepadButton::RightShoulder);
        button(110, 113, GamepadButton::Back);
        button(120, 121, GamepadButton::Start);
        platform.QueueAtFrame(CloseAt, PlatformMessage::Closed());
    };
    RunGame({}, pad, std::ref(controller));

    ASSERT_EQ(keyboard.frames.size(), CloseAt + 1);
    // Must hold before the loop, which indexes both lists with the same frame number.
    ASSERT_EQ(controller.frames.size(), keyboard.frames.size());
    for (size_t frame = 0; frame < keyboard.frames.size(); ++frame)
        EXPECT_EQ(controller.frames[frame], keyboard.frames[frame]) << "frame " << frame;
    // Two empty strings would compare equal, so the poses have to exist first.
    EXPECT_FALSE(keyboard.finalPoses.empty());
    EXPECT_EQ(controller.finalPoses, keyboard.finalPoses) << "the bodies end in the same poses";
    // Two runs without any input would match as well. Frame 20 lies inside the D stroke from 5 to
    // 40.
    EXPECT_EQ(keyboard.frames[20].keys[1], InputManager::Held) << "the script did press D";
}

TEST_F(GamepadPlayTest, TheStickMovesTheCursorAndUnpluggingMidRunLetsTheKeysGo)
{
    Watcher watcher;
    const auto pad = [](TestPlatform& platform)
    {
        // The middle of a 960 by 540 window, which the input manager reports as 0 because its
        // origin is the centre.
        platform.QueueAtFrame(0, PlatformMessage::Mouse(480, 270));
        platform.QueueGamepadAtFrame(2, GamepadEvent::Plugged(1, true));
        platform.QueueGamepadAtFrame(10, GamepadEvent::Moved(1, GamepadAxis::RightX, 1.0f));
        platform.QueueGamepadAtFrame(20, GamepadEvent::Moved(1, GamepadAxis::RightX, 0.0f));
        platform.QueueGamepadAtFrame(30, GamepadEvent::Moved(1, GamepadAxis::LeftX, 1.0f));
        // The left stick is still at full tilt here and no event brings it back, so only the
        // unplugging can release D.
        platform.QueueGamepadAtFrame(40, GamepadEvent::Plugged(1, false));
        // A controller with another number, to show that a later one is taken up after the first
        // has gone.
        platform.QueueGamepadAtFrame(50, GamepadEvent::Plugged(2, true));
        platform.QueueGamepadAtFrame(55, GamepadEvent::Button(2, GamepadButton::DpadLeft, true));
        platform.QueueAtFrame(60, PlatformMessage::Closed());
    };
    RunGame({}, pad, std::ref(watcher));
    ASSERT_EQ(watcher.frames.size(), 61u);
    EXPECT_EQ(watcher.mouseX[5], 0.0f) << "the cursor starts at the centre";
    // Ten frames of 1/60 s at full tilt: 1200 pixels a second.
    EXPECT_NEAR(watcher.mouseX[25] - watcher.mouseX[5], 200.0f, 2.0f);
    // The stick moves the cursor by speed, not by position: back at 0 from frame 20, it stops the
    // cursor where it is.
    EXPECT_EQ(watcher.mouseX[25], watcher.mouseX[45]) << "the stick let go, the cursor stays";
    EXPECT_EQ(watcher.frames[35].keys[1], InputManager::Held) << "the stick runs right";
    // Released lasts for the frame of the change only; by frame 45 the key reads as Up.
    EXPECT_EQ(watcher.frames[40].keys[1], InputManager::Released) << "unplugged mid-run: D comes up";
    EXPECT_EQ(watcher.frames[45].keys[1], InputManager::Up);
    EXPECT_EQ(watcher.frames[55].keys[0], InputManager::Triggered) << "the next controller plays";
}

} // namespace Testing
