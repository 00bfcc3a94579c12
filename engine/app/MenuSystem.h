#pragma once
#include "engine/core/ISystem.h"

#include <cstdint>

namespace Engine
{

class Component;

/// The menu system's place in the frame loop: it is updated first among the game systems, and
/// while it reports paused (with no main menu up) logic and physics stand still. The game's menu
/// manager derives from it; SetEnabled sets the paused state. It also holds the player's progress
/// that the settings file stores.
class MenuSystem : public ISystem
{
    ENGINE_TYPE(Engine::MenuSystem, ISystem)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void SetEnabled(bool value) override { paused = value; }
    virtual bool IsPaused() const { return paused; }
    bool HasMainMenu() const { return mainMenu != nullptr; }

    bool paused = false;
    Component* mainMenu = nullptr; // not owned
    uint32_t savedFeathers = 0;
    bool levelOneUnlocked = false;
    bool levelTwoUnlocked = false;
};

} // namespace Engine
