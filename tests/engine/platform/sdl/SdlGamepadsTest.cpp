// A controller plugged in, played and pulled out while the SDL backend runs, through SDL's own
// virtual controller: the same key and mouse messages as the keyboard and mouse give.
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/platform/PlatformTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace
{

std::vector<PlatformMessage> Pump(SdlPlatform& platform)
{
    // A few pumps a little apart: on a busy machine SDL may hand a device's events over a pump late.
    std::vector<PlatformMessage> messages;
    for (int pass = 0; pass < 5; ++pass)
    {
        if (pass > 0)
            SDL_Delay(4);
        platform.BeginMessagePump();
        PlatformMessage message;
        while (platform.PollMessage(message))
            if (message.kind != MessageKind::MouseMove && message.kind != MessageKind::Move &&
                message.kind != MessageKind::Resize && message.kind != MessageKind::FocusGained &&
                message.kind != MessageKind::FocusLost)
                messages.push_back(message);
    }
    return messages;
}

bool Contains(const std::vector<PlatformMessage>& messages, const PlatformMessage& wanted)
{
    for (const PlatformMessage& message : messages)
        if (message == wanted)
            return true;
    return false;
}

} // namespace

TEST(SdlGamepadsTest, AControllerPluggedInWhilePlayingPressesKeysAndLetsGoWhenPulledOut)
{
    // Other tests open windows on the same display meanwhile, so this one may not have the focus; SDL
    // drops controller input of unfocused windows unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    ASSERT_TRUE(video) << SDL_GetError();
    auto platform = std::make_unique<SdlPlatform>();
    int x = 0;
    int y = 0;
    ASSERT_TRUE(platform->CreateMainWindow("Oremba", 320, 200, x, y))
        << "needs a display (run under xvfb-run)";
    Pump(*platform);

    Console::BeginCapture();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump(*platform);
    EXPECT_NE(Console::Captured().find("Controller connected: Test Pad"), std::string::npos)
        << Console::Captured();
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr) << "the backend opened it";

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, 1);
    std::vector<PlatformMessage> messages = Pump(*platform);
    EXPECT_TRUE(Contains(messages, PlatformMessage::Key(MessageKind::KeyDown, Key::Space)));
    EXPECT_TRUE(Contains(messages, PlatformMessage::Key(MessageKind::KeyDown, Key::Letter('D'))));
    EXPECT_TRUE(Contains(messages, PlatformMessage::Key(MessageKind::KeyDown, Key::Control)));
    EXPECT_TRUE(Contains(messages, PlatformMessage::Key(MessageKind::KeyDown, Key::Letter('R'))));

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    messages = Pump(*platform);
    EXPECT_TRUE(Contains(messages, PlatformMessage::WheelBy(1.0f)));
    EXPECT_TRUE(Contains(messages, PlatformMessage::Button(MessageKind::ButtonDown, 0)));

    // Pulled out with everything held: every key and button it held comes up.
    SDL_JoystickDetachVirtual(index);
    messages = Pump(*platform);
    EXPECT_TRUE(Contains(messages, PlatformMessage::Key(MessageKind::KeyUp, Key::Space)));
    EXPECT_TRUE(Contains(messages, PlatformMessage::Key(MessageKind::KeyUp, Key::Letter('D'))));
    EXPECT_TRUE(Contains(messages, PlatformMessage::Key(MessageKind::KeyUp, Key::Letter('R'))));
    EXPECT_TRUE(Contains(messages, PlatformMessage::Key(MessageKind::KeyUp, Key::Control)));
    EXPECT_TRUE(Contains(messages, PlatformMessage::Button(MessageKind::ButtonUp, 0)));
    EXPECT_NE(Console::Captured().find("Controller disconnected: Test Pad"), std::string::npos);

    // Plugged in again, it plays again.
    const int again = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(again, 0) << SDL_GetError();
    Pump(*platform);
    SDL_Joystick* second = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(again));
    ASSERT_NE(second, nullptr);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_START, 1);
    messages = Pump(*platform);
    EXPECT_TRUE(Contains(messages, PlatformMessage::Key(MessageKind::KeyDown, Key::Escape)));
    SDL_JoystickDetachVirtual(again);
    Pump(*platform);
    Console::EndCapture();
    platform.reset();
}
