#pragma once
#include <cstdint>

namespace Game
{

/// The keys and buttons the character reads, through the engine's input manager: D and A run, Space
/// jumps, U celebrates, Ctrl+R respawns, the right mouse button draws. Every read is of this step's
/// state; nothing is kept.
class PlayerInput
{
  public:
    /// The key is pressed or held (also released this step).
    static bool NotUp(uint32_t key);
    /// The key went down this step.
    static bool Pressed(uint32_t key);
    /// The key is down now.
    static bool Down(uint32_t key);
    static bool RunRight();
    static bool RunLeft();
    static bool JumpPressed();
    static bool JumpHeld();
    /// A or D is down: a jump takes the run's speed with it.
    static bool RunDown();
    static bool CelebratePressed();
    static bool RespawnPressed();
    /// Turns `drawing` on when the right button went down this step, off when it went up.
    static void ReadDrawingButton(bool& drawing);
    /// The scene is the title menu (a main menu is registered): the keyboard does not drive the character.
    static bool OnTitleMenu();
};

} // namespace Game
