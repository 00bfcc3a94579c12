/*
 * Steps the simulation clock through the speeds of the GameSettings table and shows the picture of
 * the current one. The clock's `gameSpeed` is the only state: it is read back as a percent for
 * both the click and the picture, so a speed set elsewhere is picked up at the next click.
 */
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
    // Built from the table, so changing a speed there also changes the key its picture is read
    // under.
    return "Path" + std::to_string(Engine::GameSettings::GameSpeeds[speed]);
}
} // namespace

uint32_t GameSpeedButton::CurrentPercent()
{
    // Rounded, since a fraction such as 0.8 is not exact in binary and cutting it off could miss
    // the table's entry.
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
    // A speed outside the table, say 75, shows the first picture.
    size_t shown = 0;
    for (size_t i = 0; i < paths.size(); ++i)
        if (Engine::GameSettings::GameSpeeds[i] == percent)
            shown = i;
    // An empty path leaves the sprite as it is.
    if (!paths[shown].empty())
        sprite->SetTexture(Engine::ResourceReference::Resolve<Engine::Texture>(paths[shown]));
}

void GameSpeedButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    for (size_t i = 0; i < paths.size(); ++i)
    {
        const std::string key = Key(i);
        visitor.Value(key.c_str(), paths[i]);
    }
}

} // namespace Game
