/*
 * Keeps a two-picture check box in step with the main window's full-screen mode. Initialize loads
 * both textures and takes the starting mark from the window, Update flips window and mark on a
 * click, and ShowState turns the mark into a picture. Code that changes the mark while the button
 * is running has to call ShowState afterwards.
 */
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
    // With no main window, or one that is not full screen, the mark keeps the value read from
    // "Checked".
    if (window && window->fullscreen)
        checked = true;
    ShowState();
}

void CheckFullScreenButton::Update()
{
    // Hover has to come before Clicked, which reads the hover state advanced here.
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

void CheckFullScreenButton::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    serializer.ReadString("Path1", &path1);
    serializer.ReadString("Path2", &path2);
    serializer.ReadBool("Checked", &checked);
}

void CheckFullScreenButton::Serialize(Engine::ISerializer& serializer)
{
    IButton::Serialize(serializer);
    serializer.WriteString("Path1", &path1);
    serializer.WriteString("Path2", &path2);
    serializer.WriteBool("Checked", &checked);
}

Engine::Component* CheckFullScreenButton::CloneComponent()
{
    // The textures are not copied here: Initialize resolves them from the two copied paths.
    auto* copy = static_cast<CheckFullScreenButton*>(Component::CloneComponent());
    if (copy)
    {
        CopyButtonStateTo(*copy);
        copy->path1 = path1;
        copy->path2 = path2;
        copy->checked = checked;
    }
    return copy;
}

} // namespace Game
