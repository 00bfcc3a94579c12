#include "game/frontend/LoadButton.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "game/frontend/MenuManager.h"

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::LoadButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::LoadButton, Engine::TransformComp);

void LoadButton::Initialize()
{
    IButton::Initialize();
    character = nullptr;
    launching = false;
}

void LoadButton::Update()
{
    Hover();
    if (!launching && !Clicked())
        return;
    Engine::Application* application = Engine::Application::Instance();
    if (exit)
    {
        application->state = Engine::Application::Quit;
        return;
    }
    Engine::Scene::Instance()->nextPath = path;
    application->state = Engine::Application::Reload;
    Menu()->SetEnabled(false);
}

void LoadButton::Leap()
{
}

void LoadButton::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    serializer.ReadString("Path", &path);
    serializer.ReadBool("Exit", &exit);
    serializer.ReadString("Kokopelly", &kokopelly);
    serializer.ReadFloat("ChangingHeight", &changingHeight);
    if (!std::isfinite(changingHeight))
        changingHeight = 1.0f;
}

void LoadButton::Serialize(Engine::ISerializer& serializer)
{
    IButton::Serialize(serializer);
    serializer.WriteString("Path", &path);
    serializer.WriteBool("Exit", &exit);
    serializer.WriteString("Kokopelly", &kokopelly);
    serializer.WriteFloat("ChangingHeight", &changingHeight);
}

Engine::Component* LoadButton::CloneComponent()
{
    auto* copy = static_cast<LoadButton*>(Component::CloneComponent());
    if (copy)
    {
        CopyButtonStateTo(*copy);
        copy->path = path;
        copy->exit = exit;
        copy->kokopelly = kokopelly;
        copy->changingHeight = changingHeight;
    }
    return copy;
}

} // namespace Game
