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
        std::vector<Step> frames;
        std::vector<InputManager::State> expected;
    };
    using S = InputManager::State;
    const Case cases[] = {
        {"pressed and released within one frame is never seen", {{down, up}, {}}, {S::Up, S::Up}},
        {"held", {{down}, {}, {}}, {S::Triggered, S::Held, S::Held}},
        {"auto-repeat stays held", {{down}, {down}, {down}, {}}, {S::Triggered, S::Held, S::Held, S::Held}},
        {"released the frame after", {{down}, {up}, {}}, {S::Triggered, S::Released, S::Up}},
        {"released later", {{down}, {}, {up}, {}}, {S::Triggered, S::Held, S::Released, S::Up}},
    };
    for (const Case& c : cases)
    {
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
    platform->SetCursorPosition(0, 0);
    Frame();
    EXPECT_EQ(input->mousePosition, (Vec2{-480, 270})) << "top-left corner of the 960 x 540 client area";
    EXPECT_TRUE(input->mouseInside);
    platform->SetCursorPosition(490, 270);
    Frame();
    EXPECT_EQ(input->mousePosition, (Vec2{10, 0}));
    EXPECT_EQ(input->mouseDelta, (Vec2{-480, 270})) << "the delta reported is the previous frame's movement";
    Frame();
    EXPECT_EQ(input->mouseDelta, (Vec2{490, -270}));
    platform->SetCursorPosition(-5, 10);
    Frame();
    EXPECT_FALSE(input->mouseInside);
}

TEST_F(InputManagerTest, WheelKeepsTheLastNotchOfTheFrameAndDoubleClickRetriggers)
{
    InputManager* input = InputManager::Instance();
    platform->Queue(PlatformMessage::WheelBy(1.0f));
    platform->Queue(PlatformMessage::WheelBy(-2.0f));
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonDown, InputManager::Left));
    Frame();
    EXPECT_EQ(input->wheel, -2.0f);
    EXPECT_EQ(input->GetButton(InputManager::Left), InputManager::Triggered);
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonUp, InputManager::Left));
    platform->Queue({MessageKind::DoubleClick, 0, 0.0f, 0, 0});
    Frame();
    EXPECT_EQ(input->wheel, 0.0f);
    EXPECT_TRUE(input->doubleClick);
    EXPECT_EQ(input->GetButton(InputManager::Left), InputManager::Held)
        << "the double-click set the button down again in the same pump";
    Frame();
    EXPECT_FALSE(input->doubleClick) << "cleared at the start of every pump";
}

TEST_F(InputManagerTest, KeyCodesOutsideTheTableAreIgnored)
{
    platform->Queue(PlatformMessage::Key(MessageKind::KeyDown, 300));
    Frame();
    EXPECT_EQ(InputManager::Instance()->GetKey(300), InputManager::Up);
}

} // namespace Testing
