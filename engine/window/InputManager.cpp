#include "engine/window/InputManager.h"

#include "engine/platform/Platform.h"
#include "engine/window/WindowManager.h"

namespace Engine
{

void InputManager::Initialize()
{
    keys.fill(Up);
    previousKeys.fill(0);
    buttons.fill(Up);
    previousButtons.fill(0);
    pendingKeys.fill(0);
    pendingButtons.fill(0);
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
            Press(keys[message.code], previousKeys[message.code], pendingKeys[message.code]);
        return true;
    case MessageKind::KeyUp:
    case MessageKind::SystemKeyUp:
        if (message.code < keys.size())
            Release(keys[message.code], previousKeys[message.code], pendingKeys[message.code]);
        return true;
    case MessageKind::ButtonDown:
        if (message.code < buttons.size())
            Press(buttons[message.code], previousButtons[message.code], pendingButtons[message.code]);
        return true;
    case MessageKind::ButtonUp:
        if (message.code < buttons.size())
            Release(buttons[message.code], previousButtons[message.code], pendingButtons[message.code]);
        return true;
    case MessageKind::Wheel:
        wheelAccumulator = message.wheel;
        return true;
    default:
        return false;
    }
}

namespace
{
bool IsDownState(InputManager::State state)
{
    return state == InputManager::Triggered || state == InputManager::Held;
}

// The state the key has after all the waiting changes: they alternate, starting opposite to now.
bool EndsDown(InputManager::State current, uint8_t pending)
{
    return IsDownState(current) != (pending % 2 == 1);
}

void Queue(uint8_t& pending)
{
    // A full queue folds the newest change into the one before it: they cancel, the final state holds.
    if (pending < InputManager::MaxPending)
        ++pending;
    else
        --pending;
}
} // namespace

void InputManager::Press(State& current, const int32_t& seen, uint8_t& pending)
{
    if (pending == 0)
    {
        // A release no update has shown yet is shown first; the new press waits for the next frame.
        if (current == Up && seen != 0)
            pending = 1;
        else
            current = Triggered; // also the auto-repeat of a held key
    }
    else if (!EndsDown(current, pending))
        Queue(pending);
}

void InputManager::Release(State& current, const int32_t& seen, uint8_t& pending)
{
    if (pending == 0)
    {
        // A press no update has shown yet is shown first; its release waits for the next frame.
        if (current == Triggered && seen == 0)
            pending = 1;
        else
            current = Up;
    }
    else if (EndsDown(current, pending))
        Queue(pending);
}

void InputManager::Advance(State& current, int32_t& seen, uint8_t& pending)
{
    if (pending != 0)
    {
        if (IsDownState(current))
        {
            // Once the press has been shown in an earlier frame: its release.
            if (seen != 0)
            {
                current = Up;
                --pending;
            }
        }
        else if (current == Released || seen == 0)
        {
            // Once the release has been shown in an earlier frame: the next press.
            current = Triggered;
            seen = 0;
            --pending;
        }
    }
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
        Advance(keys[i], previousKeys[i], pendingKeys[i]);
    for (size_t i = 0; i < buttons.size(); ++i)
        Advance(buttons[i], previousButtons[i], pendingButtons[i]);
}

} // namespace Engine
