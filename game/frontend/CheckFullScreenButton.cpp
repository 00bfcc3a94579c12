#include "game/frontend/CheckFullScreenButton.h"

#include "engine/graphics/Sprite.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/MenuManager.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CheckFullScreenButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::CheckFullScreenButton, Engine::TransformComp);

void CheckFullScreenButton::Initialize()
{
    IButton::Initialize();
    uncheckedTexture = Engine::ResourceReference::Resolve<Engine::Texture>(path1);
    checkedTexture = Engine::ResourceReference::Resolve<Engine::Texture>(path2);
    const Engine::Window* window = Engine::WindowManager::Instance()->mainWindow;
    if (window && window->fullscreen)
        checked = true;
    ShowState();
}

void CheckFullScreenButton::Update()
{
    Hover();
    if (!Clicked())
        return;
    if (Engine::Window* window = Engine::WindowManager::Instance()->mainWindow)
        window->ToggleFullscreen();
    checked = !checked;
    ShowState();
}

void CheckFullScreenButton::Clear()
{
    checked = false;
    ShowState();
}

void CheckFullScreenButton::ShowState()
{
    if (sprite)
        sprite->SetTexture(checked ? checkedTexture : uncheckedTexture);
}

void CheckFullScreenButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("Path1", path1);
    visitor.Value("Path2", path2);
    visitor.Value("Checked", checked);
}

} // namespace Game
