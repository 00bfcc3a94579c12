#include "engine/window/InputManager.h"

#include "engine/window/WindowManager.h"
#include "engine/platform/Platform.h"

namespace Engine
{

void InputManager::Initialize()
{
    keys.fill(Up);
    previousKeys.fill(0);
    buttons.fill(Up);
    previousButtons.fill(0);
    wheel = wheelAccumulator = 0.0f;
    previousMousePosition = mousePosition = mouseDelta = {};
    mouseInside = false;
    doubleClick = false;
}

bool InputManager::HandleMessage(const PlatformMessage& message)
{
    switch (message.kind)
    {
    case MessageKind::KeyDown:
    case MessageKind::SystemKeyDown:
        if (message.code < keys.size())
            keys[message.code] = Triggered;
        return true;
    case MessageKind::KeyUp:
    case MessageKind::SystemKeyUp:
        if (message.code < keys.size())
            keys[message.code] = Up;
        return true;
    case MessageKind::ButtonDown:
        if (message.code < buttons.size())
            buttons[message.code] = Triggered;
        return true;
    case MessageKind::ButtonUp:
        if (message.code < buttons.size())
            buttons[message.code] = Up;
        return true;
    case MessageKind::Wheel:
        wheelAccumulator = message.wheel;
        return true;
    default:
        return false;
    }
}

void InputManager::Advance(State& current, int32_t& seen)
{
    switch (current)
    {
    case Up:
        if (seen != 0)
            current = Released;
        seen = 0;
        break;
    case Triggered:
        if (seen == 0)
            seen = 1;
        else
            current = Held;
        break;
    case Released:
        current = Up;
        break;
    case Held:
        break;
    }
}

void InputManager::Update()
{
    int cursorX = 0;
    int cursorY = 0;
    Platform::Get().GetCursorPosition(cursorX, cursorY);
    const Window* window = WindowManager::Instance()->mainWindow;
    const int hw = window ? static_cast<int>(window->width * 0.5f) : 0;
    const int hh = window ? static_cast<int>(window->height * 0.5f) : 0;
    const int x = cursorX - hw;
    const int y = hh - cursorY;
    mouseInside = -hw <= x && x <= hw && -hh <= y && y <= hh;

    mouseDelta = mousePosition - previousMousePosition;
    previousMousePosition = mousePosition;
    wheel = wheelAccumulator;
    wheelAccumulator = 0.0f;
    mousePosition = {static_cast<float>(x), static_cast<float>(y)};

    for (size_t i = 0; i < keys.size(); ++i)
        Advance(keys[i], previousKeys[i]);
    for (size_t i = 0; i < buttons.size(); ++i)
        Advance(buttons[i], previousButtons[i]);
}

} // namespace Engine
