#include "game/frontend/ExtenderPauseMenu.h"

#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/TransformComp.h"
#include "game/frontend/MenuManager.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ExtenderPauseMenu, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::ExtenderPauseMenu, Engine::TransformComp);

void ExtenderPauseMenu::Update()
{
    Hover();
    if (!Clicked())
        return;
    // Closed as Escape closes it: the overlay's objects are destroyed (a shut-down overlay left in
    // the scene would be saved with it) and the cursor is hidden again. This button goes with them.
    Menu()->ClosePauseOverlay();
}

} // namespace Game
