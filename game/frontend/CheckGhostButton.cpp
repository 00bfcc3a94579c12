#include "game/frontend/CheckGhostButton.h"

#include "engine/graphics/Sprite.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "game/frontend/MenuManager.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CheckGhostButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::CheckGhostButton, Engine::TransformComp);

void CheckGhostButton::Initialize()
{
    IButton::Initialize();
    offTexture = Engine::ResourceReference::Resolve<Engine::Texture>(path1);
    onTexture = Engine::ResourceReference::Resolve<Engine::Texture>(path2);
    ShowState();
}

void CheckGhostButton::Update()
{
    Hover();
    if (!Clicked() || !MenuManager::Exists())
        return;
    bool& shown = MenuManager::Instance()->progress.ghostShown;
    shown = !shown;
    ShowState();
}

void CheckGhostButton::ShowState()
{
    const bool on = !MenuManager::Exists() || MenuManager::Instance()->progress.ghostShown;
    if (sprite)
        sprite->SetTexture(on ? onTexture : offTexture);
}

void CheckGhostButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("Path1", path1);
    visitor.Value("Path2", path2);
}

} // namespace Game
