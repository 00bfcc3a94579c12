#pragma once
#include "engine/platform/PlatformMessage.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine
{

/// Controls of a game controller in the standard layout (the order of SDL's game controller API).
enum class GamepadButton : uint8_t
{
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count,
};

enum class GamepadAxis : uint8_t
{
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count,
};

/// One thing a controller did. Sticks run from -1 to 1 (y downward), triggers from 0 to 1.
struct GamepadEvent
{
    enum class Kind : uint8_t
    {
        Connected,
        Disconnected,
        ButtonDown,
        ButtonUp,
        Axis,
    };
    Kind kind = Kind::Connected;
    int32_t device = 0;
    uint8_t control = 0;
    float value = 0.0f;

    static GamepadEvent Plugged(int32_t device, bool connected)
    {
        return {connected ? Kind::Connected : Kind::Disconnected, device, 0, 0.0f};
    }
    static GamepadEvent Button(int32_t device, GamepadButton button, bool down)
    {
        return {down ? Kind::ButtonDown : Kind::ButtonUp, device, static_cast<uint8_t>(button), 0.0f};
    }
    static GamepadEvent Moved(int32_t device, GamepadAxis axis, float value)
    {
        return {Kind::Axis, device, static_cast<uint8_t>(axis), value};
    }
};

/// Turns game controllers into the keyboard and mouse messages the game already understands, so that
/// nothing above the platform layer knows controllers exist: the left stick or the D-pad runs (A, D),
/// South jumps (Space), the right stick moves the cursor, the right trigger draws (left button), the left
/// trigger erases (right button), the shoulders turn the wheel (left +1, right -1), Start is Escape and
/// Back is Ctrl+R. A key is down while any controller holds it; a controller unplugged mid-press lets go
/// of everything it held. Backends feed events in and take messages out; nothing is allocated.
class GamepadTranslator
{
  public:
    static constexpr int MaxDevices = 8;
    /// Cursor speed at full tilt, in pixels per second (about a window's width in 0.8 s).
    static constexpr float CursorSpeed = 1200.0f;
    static constexpr float StickDeadZone = 0.2f;
    static constexpr float RunPress = 0.5f;
    static constexpr float RunRelease = 0.35f;
    static constexpr float TriggerPress = 0.5f;
    static constexpr float TriggerRelease = 0.3f;

    void Handle(const GamepadEvent& event);
    /// Moves the cursor at (x, y) by the right sticks over this many seconds, within a client area of
    /// this size; true (with x, y moved and a MouseMove message queued) when it moved.
    bool MoveCursor(double seconds, int& x, int& y, int width, int height);
    /// The next message to deliver; false when none is waiting.
    bool Pop(PlatformMessage& message);
    int ConnectedCount() const;

  private:
    enum Output : uint8_t
    {
        RunLeft,
        RunRight,
        Jump,
        Draw,
        Erase,
        Pause,
        Respawn,
        OutputCount,
    };
    struct Device
    {
        int32_t id = 0;
        bool connected = false;
        std::array<bool, OutputCount> held{};
        bool dpadLeft = false;
        bool dpadRight = false;
        bool stickLeft = false;
        bool stickRight = false;
        float rightX = 0.0f;
        float rightY = 0.0f;
    };

    Device* Find(int32_t id, bool create);
    void Set(Device& device, Output output, bool on);
    void Emit(Output output, bool down);
    void Push(const PlatformMessage& message);
    bool AnyHolds(Output output) const;

    std::array<Device, MaxDevices> devices{};
    std::array<PlatformMessage, 64> queue{};
    size_t queueStart = 0;
    size_t queueCount = 0;
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    int lastX = -1;
    int lastY = -1;
};

} // namespace Engine
