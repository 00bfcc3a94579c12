#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"
#include "engine/core/Vec2.h"
#include "engine/platform/PlatformMessage.h"

#include <array>
#include <cstdint>

namespace Engine
{

/// Per-frame key and button states polled by game code. Messages set a key to Triggered (down) or
/// Up; Update, right after the message pump, advances Triggered to Held and a release to Released
/// for exactly one frame. The mouse position is centred on the client area with y upward, in pixels.
///
/// No press is lost: a key pressed and released between two updates reads Triggered in the first
/// frame and Released in the next. Changes that arrive while such a tap is still being shown wait
/// their turn, one per frame, so every press and release of a quick series is seen in order.
class InputManager : public ISystem, public ISingleton<InputManager>
{
    ENGINE_TYPE(Engine::InputManager, ISystem)
  public:
    enum State : int32_t
    {
        Up = 0,
        Triggered = 1,
        Held = 2,
        Released = 3,
    };
    enum Button : int32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2,
    };

    void Initialize() override;
    void Shutdown() override {}
    void Update() override;
    std::string GetName() const override { return "InputManager"; }

    /// Takes key, button and wheel messages (returns true for those) and leaves the rest.
    bool HandleMessage(const PlatformMessage& message);

    State GetKey(uint32_t virtualKey) const { return virtualKey < keys.size() ? keys[virtualKey] : Up; }
    State GetButton(int button) const
    {
        return button >= 0 && button < 3 ? buttons[static_cast<size_t>(button)] : Up;
    }
    bool IsTriggered(uint32_t virtualKey) const { return GetKey(virtualKey) == Triggered; }
    bool IsDown(uint32_t virtualKey) const
    {
        const State s = GetKey(virtualKey);
        return s == Triggered || s == Held;
    }

    std::array<State, 256> keys{};
    std::array<int32_t, 256> previousKeys{};
    std::array<State, 3> buttons{};
    std::array<int32_t, 3> previousButtons{};
    float wheel = 0.0f;
    float wheelAccumulator = 0.0f;
    Vec2 previousMousePosition;
    Vec2 mousePosition;
    Vec2 mouseDelta;
    bool mouseInside = false;
    bool doubleClick = false;
    /// Presses and releases received but not yet shown, alternating, the first one the opposite of
    /// the key's current state (0 for nearly every key in nearly every frame).
    std::array<uint8_t, 256> pendingKeys{};
    std::array<uint8_t, 3> pendingButtons{};

    /// More waiting changes than this are folded: the latest press and release cancel each other.
    static constexpr uint8_t MaxPending = 8;

  private:
    static void Press(State& current, const int32_t& seen, uint8_t& pending);
    static void Release(State& current, const int32_t& seen, uint8_t& pending);
    static void Advance(State& current, int32_t& seen, uint8_t& pending);
};

} // namespace Engine
