/*
 * Keeps the state of each connected controller and turns its events into a queue of key, button,
 * wheel and mouse messages. Handle updates one device and passes changes to Set, which compares
 * the state over all devices and has Emit queue messages only when the combined state flips.
 * MoveCursor turns the stored right-stick tilt into motion over time. Pop takes the messages out,
 * oldest first.
 */
#include "engine/platform/GamepadTranslator.h"

#include "engine/core/KeyCodes.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

// A disconnected slot never matches, even with the same id. With create, a free slot is wiped and
// taken over, so no state from its last user remains; null then means every slot is in use.
GamepadTranslator::Device* GamepadTranslator::Find(int32_t id, bool create)
{
    for (Device& device : devices)
        if (device.connected && device.id == id)
            return &device;
    if (!create)
        return nullptr;
    for (Device& device : devices)
        if (!device.connected)
        {
            device = Device();
            device.id = id;
            device.connected = true;
            return &device;
        }
    return nullptr;
}

int GamepadTranslator::ConnectedCount() const
{
    return static_cast<int>(
        std::count_if(devices.begin(), devices.end(), [](const Device& d) { return d.connected; }));
}

bool GamepadTranslator::AnyHolds(Output output) const
{
    for (const Device& device : devices)
        if (device.connected && device.held[output])
            return true;
    return false;
}

void GamepadTranslator::Push(const PlatformMessage& message)
{
    // A full queue drops the oldest: only a flood of impossible size gets here.
    if (queueCount == queue.size())
    {
        queueStart = (queueStart + 1) % queue.size();
        --queueCount;
    }
    // The queue is a ring: with 64 slots, start 60 and 10 waiting, the next goes to 70 % 64 = 6.
    queue[(queueStart + queueCount) % queue.size()] = message;
    ++queueCount;
}

bool GamepadTranslator::Pop(PlatformMessage& message)
{
    if (queueCount == 0)
        return false;
    message = queue[queueStart];
    queueStart = (queueStart + 1) % queue.size();
    --queueCount;
    return true;
}

void GamepadTranslator::Emit(Output output, bool down)
{
    const MessageKind key = down ? MessageKind::KeyDown : MessageKind::KeyUp;
    const MessageKind button = down ? MessageKind::ButtonDown : MessageKind::ButtonUp;
    switch (output)
    {
    case RunLeft:
        Push(PlatformMessage::Key(key, Key::Letter('A')));
        break;
    case RunRight:
        Push(PlatformMessage::Key(key, Key::Letter('D')));
        break;
    case Jump:
        Push(PlatformMessage::Key(key, Key::Space));
        break;
    case Draw:
        Push(PlatformMessage::Button(button, 0));
        break;
    case Erase:
        Push(PlatformMessage::Button(button, 1));
        break;
    case Pause:
        Push(PlatformMessage::Key(key, Key::Escape));
        break;
    case Respawn:
        // Ctrl goes down first and up last, as fingers on a keyboard do.
        if (down)
        {
            Push(PlatformMessage::Key(key, Key::Control));
            Push(PlatformMessage::Key(key, Key::Letter('R')));
        }
        else
        {
            Push(PlatformMessage::Key(key, Key::Letter('R')));
            Push(PlatformMessage::Key(key, Key::Control));
        }
        break;
    case OutputCount:
        break;
    }
}

void GamepadTranslator::Set(Device& device, Output output, bool on)
{
    if (device.held[output] == on)
        return;
    // With two controllers holding Jump, letting go on one gives before and after both true, so no
    // key-up goes out until the second lets go.
    const bool before = AnyHolds(output);
    device.held[output] = on;
    const bool after = AnyHolds(output);
    if (before != after)
        Emit(output, after);
}

void GamepadTranslator::Handle(const GamepadEvent& event)
{
    if (event.kind == GamepadEvent::Kind::Disconnected)
    {
        Device* device = Find(event.device, false);
        if (!device)
            return;
        // Done while connected is still true: AnyHolds passes over disconnected devices, so
        // clearing the flag first would lose the key-up messages.
        for (int output = 0; output < OutputCount; ++output)
            Set(*device, static_cast<Output>(output), false);
        device->connected = false;
        return;
    }
    // An event from an unknown device connects it, so no Connected event need come first. Events
    // are dropped when no slot is free.
    Device* device = Find(event.device, true);
    if (!device || event.kind == GamepadEvent::Kind::Connected)
        return;
    // A NaN or infinite value counts as a centred stick or a released trigger.
    const float value = std::isfinite(event.value) ? std::clamp(event.value, -1.0f, 1.0f) : 0.0f;
    if (event.kind == GamepadEvent::Kind::Axis)
    {
        switch (static_cast<GamepadAxis>(event.control))
        {
        case GamepadAxis::LeftX:
            // Hysteresis, so a stick resting near the threshold does not flutter the key.
            device->stickLeft = device->stickLeft ? value < -RunRelease : value < -RunPress;
            // For example 0.6 presses, 0.4 keeps the key down and 0.3 releases it; from rest, 0.4
            // does nothing.
            device->stickRight = device->stickRight ? value > RunRelease : value > RunPress;
            break;
        case GamepadAxis::RightX:
            device->rightX = value;
            break;
        case GamepadAxis::RightY:
            device->rightY = value;
            break;
        case GamepadAxis::RightTrigger:
            Set(*device, Draw, device->held[Draw] ? value > TriggerRelease : value > TriggerPress);
            break;
        case GamepadAxis::LeftTrigger:
            Set(*device, Erase, device->held[Erase] ? value > TriggerRelease : value > TriggerPress);
            break;
        default:
            break;
        }
    }
    else
    {
        const bool down = event.kind == GamepadEvent::Kind::ButtonDown;
        switch (static_cast<GamepadButton>(event.control))
        {
        case GamepadButton::South:
            Set(*device, Jump, down);
            break;
        case GamepadButton::Start:
            Set(*device, Pause, down);
            break;
        case GamepadButton::Back:
            Set(*device, Respawn, down);
            break;
        case GamepadButton::DpadLeft:
            device->dpadLeft = down;
            break;
        case GamepadButton::DpadRight:
            device->dpadRight = down;
            break;
        case GamepadButton::LeftShoulder:
            if (down)
                Push(PlatformMessage::WheelBy(1.0f));
            break;
        case GamepadButton::RightShoulder:
            if (down)
                Push(PlatformMessage::WheelBy(-1.0f));
            break;
        default:
            break;
        }
    }
    // Combined here so the key stays down until both the D-pad and the stick let go.
    Set(*device, RunLeft, device->dpadLeft || device->stickLeft);
    Set(*device, RunRight, device->dpadRight || device->stickRight);
}

bool GamepadTranslator::MoveCursor(double seconds, int& x, int& y, int width, int height)
{
    float stickX = 0.0f;
    float stickY = 0.0f;
    for (const Device& device : devices)
        if (device.connected)
        {
            stickX += device.rightX;
            stickY += device.rightY;
        }
    // Capped because the sticks of several controllers are added together and could pass full
    // tilt.
    const float tilt = std::min(std::sqrt(stickX * stickX + stickY * stickY), 1.0f);
    // Written as !(seconds > 0.0) so that NaN is refused too. Passing the dead zone also means the
    // length divided by below is above zero.
    if (!(seconds > 0.0) || !std::isfinite(seconds) || tilt <= StickDeadZone || width <= 0 || height <= 0)
        return false;
    // The mouse (or anything else) moved the cursor since: start from where it is now.
    if (x != lastX || y != lastY)
    {
        cursorX = static_cast<float>(x);
        cursorY = static_cast<float>(y);
    }
    // A squared response: fine aiming near the centre, the full speed at the rim.
    const float response = (tilt - StickDeadZone) / (1.0f - StickDeadZone);
    const float length = std::sqrt(stickX * stickX + stickY * stickY);
    // At tilt 0.6 the response is 0.5, squared 0.25, which gives 300 pixels per second, or 5 in a
    // 60th of a second. Time is capped at 0.1 s, so after a long pause the cursor moves at most
    // 120 pixels.
    const float step = CursorSpeed * response * response * static_cast<float>(std::min(seconds, 0.1));
    cursorX = std::clamp(cursorX + stickX / length * step, 0.0f, static_cast<float>(width - 1));
    cursorY = std::clamp(cursorY + stickY / length * step, 0.0f, static_cast<float>(height - 1));
    const int newX = static_cast<int>(std::lround(cursorX));
    const int newY = static_cast<int>(std::lround(cursorY));
    lastX = newX;
    lastY = newY;
    // cursorX and cursorY keep the fraction, and lastX and lastY match x and y, so slow motion of
    // 0.2 pixels a call adds up until rounding reaches the next pixel.
    if (newX == x && newY == y)
        return false;
    x = newX;
    y = newY;
    Push(PlatformMessage::Mouse(x, y));
    return true;
}

} // namespace Engine
