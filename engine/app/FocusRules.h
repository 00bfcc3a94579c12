#pragma once

namespace Engine
{

class IPlatform;
class MenuSystem;
class WindowManager;

/// What the game does when its window loses the keyboard or is minimised: a level pauses through the
/// menu system (which opens the game's pause overlay; a main menu keeps running), and a minimised
/// window gets no frame work at all beyond its message pump.
class FocusRules
{
  public:
    /// Longest wait for a message while minimised.
    static constexpr double MinimisedWait = 0.1;

    /// After the message pump: hands a focus loss or gain of this pump to the menu system (a loss is
    /// dropped while a level's ending plays, when nothing may pause the game).
    static void AfterPump(WindowManager& windows, MenuSystem& menu, bool levelEnding);
    /// While the window is minimised: pumps the messages, waits for the next one (or MinimisedWait)
    /// and returns true, the whole of that turn of the frame loop. False when not minimised.
    static bool IdleWhileMinimised(WindowManager& windows, IPlatform& platform);
};

} // namespace Engine
