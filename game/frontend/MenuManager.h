#pragma once
#include "engine/core/ISingleton.h"
#include "engine/app/MenuSystem.h"

namespace Game
{

/// The game's menus and pause overlay; while paused, logic and physics stand still.
class MenuManager : public Engine::MenuSystem, public Engine::ISingleton<MenuManager>
{
    ENGINE_TYPE(Game::MenuManager, Engine::MenuSystem)
  public:
    void Initialize() override;
    void Shutdown() override;
};

} // namespace Game
