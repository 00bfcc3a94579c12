#include "game/frontend/GameSpeedButton.h"

#include "engine/app/GameSettings.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"
#include "game/frontend/MenuManager.h"

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::GameSpeedButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::GameSpeedButton, Engine::TransformComp);

namespace
{
std::string Key(size_t speed)
{
    return "Path" + std::to_string(Engine::GameSettings::GameSpeeds[speed]);
}
} // namespace

uint32_t GameSpeedButton::CurrentPercent()
{
    return static_cast<uint32_t>(std::lround(Engine::FrameRateController::Instance()->gameSpeed * 100.0));
}

void GameSpeedButton::Initialize()
{
    IButton::Initialize();
    ShowState();
}

void GameSpeedButton::Update()
{
    Hover();
    if (!Clicked())
        return;
    const uint32_t next = Engine::GameSettings::NextGameSpeed(CurrentPercent());
    Engine::FrameRateController::Instance()->gameSpeed = next / 100.0;
    ShowState();
}

void GameSpeedButton::ShowState()
{
    if (!sprite)
        return;
    const uint32_t percent = CurrentPercent();
    size_t shown = 0;
    for (size_t i = 0; i < paths.size(); ++i)
        if (Engine::GameSettings::GameSpeeds[i] == percent)
            shown = i;
    if (!paths[shown].empty())
        sprite->SetTexture(Engine::ResourceReference::Resolve<Engine::Texture>(paths[shown]));
}

void GameSpeedButton::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    for (size_t i = 0; i < paths.size(); ++i)
        serializer.ReadString(Key(i).c_str(), &paths[i]);
}

void GameSpeedButton::Serialize(Engine::ISerializer& serializer)
{
    IButton::Serialize(serializer);
    for (size_t i = 0; i < paths.size(); ++i)
        serializer.WriteString(Key(i).c_str(), &paths[i]);
}

Engine::Component* GameSpeedButton::CloneComponent()
{
    auto* copy = static_cast<GameSpeedButton*>(Component::CloneComponent());
    if (copy)
    {
        CopyButtonStateTo(*copy);
        copy->paths = paths;
    }
    return copy;
}

} // namespace Game
