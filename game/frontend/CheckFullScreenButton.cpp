/*
 * Keeps a check mark in step with the main window's full-screen mode. At start the base class sets
 * the button up, then the mark is raised if the window is already full screen. A click flips
 * window and mark separately; the window is not read back.
 */
#include "game/frontend/CheckFullScreenButton.h"

#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/TransformComp.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/MenuManager.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CheckFullScreenButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::CheckFullScreenButton, Engine::TransformComp);

void CheckFullScreenButton::Describe(Engine::PropertyVisitor& visitor)
{
    CheckButton::Describe(visitor);
    visitor.Value("Checked", checked);
}

void CheckFullScreenButton::Initialize()
{
    CheckButton::Initialize();
    const Engine::Window* window = Engine::WindowManager::Instance()->mainWindow;
    if (window && window->fullscreen)
        checked = true;
    // Comes last because IsOn() answers from `checked`, which may just have been raised.
    ShowState();
}

bool CheckFullScreenButton::TurnOver()
{
    if (Engine::Window* window = Engine::WindowManager::Instance()->mainWindow)
        window->ToggleFullscreen();
    checked = !checked;
    return true;
}

void CheckFullScreenButton::Clear()
{
    checked = false;
    ShowState();
}

} // namespace Game
