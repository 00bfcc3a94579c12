#include "game/frontend/LevelProgress.h"

#include "engine/app/MenuSystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "game/drawing/IFeatherHolder.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <filesystem>

namespace Game
{

bool LevelProgress::SamePath(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

std::string LevelProgress::FinishedLevel(const Engine::Scene& scene)
{
    std::string path = scene.currentPath;
    if (SamePath(path, CheckpointScene))
    {
        const auto from = scene.fallbacks.find(CheckpointScene);
        path = from == scene.fallbacks.end() ? std::string() : from->second;
    }
    for (const char* level : {PrologueScene, LevelOneScene, LevelTwoScene})
        if (SamePath(path, level))
            return level;
    return {};
}

bool LevelProgress::EndsLevel(const Engine::Scene& scene)
{
    return SamePath(scene.nextPath, MainMenuScene) && !FinishedLevel(scene).empty() && ReachedTheEnd(scene);
}

bool LevelProgress::ReachedTheEnd(const Engine::Scene& scene)
{
    const Engine::GameObject* player = scene.FindObject(PlayerPath);
    const auto* controller = player ? player->GetComponent<PlayerController>() : nullptr;
    return controller && controller->EndZoneReached();
}

LevelProgress::Outcome LevelProgress::Finish(const std::string& levelPath, uint32_t feathers,
                                             Engine::MenuSystem& menu)
{
    Outcome outcome;
    const bool one = menu.levelOneUnlocked;
    const bool two = menu.levelTwoUnlocked;
    const uint32_t kept = menu.savedFeathers;
    if (SamePath(levelPath, PrologueScene))
        menu.levelOneUnlocked = true;
    else if (SamePath(levelPath, LevelOneScene))
        menu.levelOneUnlocked = menu.levelTwoUnlocked = true;
    else if (SamePath(levelPath, LevelTwoScene))
    {
        menu.levelOneUnlocked = menu.levelTwoUnlocked = true;
        outcome.showCredits = true;
    }
    else
        return outcome;
    menu.savedFeathers = std::max(menu.savedFeathers, feathers);
    outcome.changed = one != menu.levelOneUnlocked || two != menu.levelTwoUnlocked || kept != menu.savedFeathers;
    return outcome;
}

uint32_t LevelProgress::HeldFeathers(const Engine::Scene& scene)
{
    const Engine::GameObject* player = scene.FindObject(PlayerPath);
    if (!player)
        return 0;
    for (Engine::Component* component : player->components)
        if (const auto* holder = dynamic_cast<const IFeatherHolder*>(component))
            return static_cast<uint32_t>(std::max(0, holder->FeatherCount()));
    return 0;
}

} // namespace Game
