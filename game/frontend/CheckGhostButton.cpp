/*
 * Shows and flips the ghost flag in the menu manager's progress, with no copy of its own. Without
 * a manager the box reads as on and a click changes nothing.
 */
#include "game/frontend/CheckGhostButton.h"

#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/TransformComp.h"
#include "game/frontend/MenuManager.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CheckGhostButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::CheckGhostButton, Engine::TransformComp);

void CheckGhostButton::Initialize()
{
    CheckButton::Initialize();
    ShowState();
}

bool CheckGhostButton::IsOn() const
{
    return !MenuManager::Exists() || MenuManager::Instance()->progress.ghostShown;
}

bool CheckGhostButton::TurnOver()
{
    if (!MenuManager::Exists())
        return false;
    // A reference, so the flip lands in the manager's own progress.
    bool& shown = MenuManager::Instance()->progress.ghostShown;
    shown = !shown;
    return true;
}

} // namespace Game
