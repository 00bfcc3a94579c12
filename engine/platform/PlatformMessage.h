#pragma once
#include "engine/core/KeyCodes.h"

#include <cstdint>

namespace Engine
{

/// One message from the operating system, already translated into the engine's vocabulary:
/// keys carry Win32 virtual-key codes, buttons are 0 left, 1 right, 2 middle.
enum class MessageKind : uint8_t
{
    KeyDown, // code = virtual-key code
    KeyUp,
    SystemKeyDown, // Alt and F10 (and keys pressed while Alt is down)
    SystemKeyUp,
    ButtonDown, // code = button index
    ButtonUp,
    DoubleClick, // left button, second click of a double-click (replaces its ButtonDown)
    Wheel,       // wheel = notches, positive away from the user
    MouseMove,   // x, y = cursor in client pixels, origin top-left, y downward
    Resize,      // x, y = new client size in pixels; 0 x 0 when minimised
    Close,       // the user closed the window
    Move,        // the window was moved; x, y = its new top-left corner
    FocusLost,   // the window stopped receiving the keyboard
    FocusGained, // the window receives the keyboard again
};

/// One past the last kind: files that store kinds (replays) refuse anything at or above it.
constexpr uint8_t MessageKindCount = static_cast<uint8_t>(MessageKind::FocusGained) + 1;

struct PlatformMessage
{
    MessageKind kind = MessageKind::Move;
    uint32_t code = 0;
    float wheel = 0.0f;
    int x = 0;
    int y = 0;

    static PlatformMessage Key(MessageKind kind, uint32_t vk) { return {kind, vk, 0.0f, 0, 0}; }
    /// A key going down or up as a window reports it: Alt, F10 and any key while Alt is held are system keys.
    static PlatformMessage KeyStroke(bool down, uint32_t vk, bool altHeld)
    {
        const bool system = altHeld || vk == Engine::Key::Alt || vk == Engine::Key::F10;
        if (down)
            return Key(system ? MessageKind::SystemKeyDown : MessageKind::KeyDown, vk);
        return Key(system ? MessageKind::SystemKeyUp : MessageKind::KeyUp, vk);
    }
    static PlatformMessage Button(MessageKind kind, uint32_t button) { return {kind, button, 0.0f, 0, 0}; }
    static PlatformMessage WheelBy(float notches) { return {MessageKind::Wheel, 0, notches, 0, 0}; }
    static PlatformMessage Mouse(int x, int y) { return {MessageKind::MouseMove, 0, 0.0f, x, y}; }
    static PlatformMessage Sized(int w, int h) { return {MessageKind::Resize, 0, 0.0f, w, h}; }
    static PlatformMessage Closed() { return {MessageKind::Close, 0, 0.0f, 0, 0}; }
    static PlatformMessage Focus(bool gained)
    {
        return {gained ? MessageKind::FocusGained : MessageKind::FocusLost, 0, 0.0f, 0, 0};
    }

    bool operator==(const PlatformMessage&) const = default;
};

} // namespace Engine
