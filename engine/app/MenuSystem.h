#pragma once
#include "engine/core/ISystem.h"

namespace Engine
{

class Component;

/// The menu system's place in the frame loop: it is updated first among the game systems, and
/// while it reports paused (with no main menu up) logic and physics stand still. The game's menu
/// manager derives from it; SetEnabled sets the paused state.
class MenuSystem : public ISystem
{
    ENGINE_TYPE(Engine::MenuSystem, ISystem)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void SetEnabled(bool value) override { paused = value; }
    virtual bool IsPaused() const { return paused; }
    bool HasMainMenu() const { return mainMenu != nullptr; }
    /// The window lost the keyboard: a level pauses (the game's menu manager opens its pause overlay
    /// here), a main menu does not. Not called while a level's ending plays.
    virtual void OnFocusLost()
    {
        if (HasMainMenu() || IsPaused())
            return;
        SetEnabled(true);
        pausedByFocus = true;
    }
    /// The window has the keyboard again: the plain menu system resumes what the focus loss paused
    /// (a game with a pause overlay leaves it open for the player to close).
    virtual void OnFocusGained()
    {
        if (!pausedByFocus)
            return;
        pausedByFocus = false;
        if (IsPaused())
            SetEnabled(false);
    }

    /// After the last frame of a scene, before the next one is loaded: the finished scene, its
    /// objects, the requested next path and the level-ending flag are all still in place.
    virtual void SceneEnded() {}

    bool paused = false;
    /// The pause came from a focus loss (OnFocusGained undoes only that one).
    bool pausedByFocus = false;
    Component* mainMenu = nullptr; // not owned
};

} // namespace Engine
