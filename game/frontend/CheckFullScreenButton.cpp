#include "game/frontend/CheckFullScreenButton.h"

#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/MenuManager.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CheckFullScreenButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::CheckFullScreenButton, Engine::TransformComp);

void CheckFullScreenButton::Initialize()
{
    CheckButton::Initialize();
    const Engine::Window* window = Engine::WindowManager::Instance()->mainWindow;
    if (window && window->fullscreen)
        checked = true;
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

void CheckFullScreenButton::Deserialize(Engine::ISerializer& serializer)
{
    CheckButton::Deserialize(serializer);
    serializer.ReadBool("Checked", &checked);
}

void CheckFullScreenButton::Serialize(Engine::ISerializer& serializer)
{
    CheckButton::Serialize(serializer);
    serializer.WriteBool("Checked", &checked);
}

Engine::Component* CheckFullScreenButton::CloneComponent()
{
    auto* copy = static_cast<CheckFullScreenButton*>(Component::CloneComponent());
    if (copy)
    {
        CopyCheckStateTo(*copy);
        copy->checked = checked;
    }
    return copy;
}

} // namespace Game
