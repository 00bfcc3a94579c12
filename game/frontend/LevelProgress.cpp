/*
 * Decides whether a scene that ran has finished a level, and what the finish changes in the
 * player's progress. EndsLevel combines three tests: the next scene is the main menu, the scene
 * belongs to a level, and the character reached the end zone. Finish then raises the progress
 * values and reports whether they changed. Everything is static, and paths are compared through
 * SamePath.
 */
#include "game/frontend/LevelProgress.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "game/drawing/IFeatherHolder.h"
#include "game/frontend/Progress.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <filesystem>

namespace Game
{

bool LevelProgress::SamePath(const std::string& a, const std::string& b)
{
    // An empty path matches nothing, not even another empty one, so a scene without a next path
    // ends no level.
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
        // A checkpoint with no recorded source gives an empty path, which matches no level below.
        path = from == scene.fallbacks.end() ? std::string() : from->second;
    }
    for (const char* level : Levels)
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

// Finishing index 0 opens level 1; finishing index 1 opens 1 and 2; at index 2 the bound on
// LevelCount stops the loop and the credits are asked for. An unknown path changes nothing.
LevelProgress::Outcome LevelProgress::Finish(const std::string& levelPath, uint32_t feathers,
                                             Progress& progress)
{
    Outcome outcome;
    size_t finished = LevelCount;
    for (size_t i = 0; i < LevelCount; ++i)
        if (SamePath(levelPath, Levels[i]))
            finished = i;
    if (finished == LevelCount)
        return outcome;
    const uint32_t openBefore = progress.UnlockedCount();
    const uint32_t kept = progress.savedFeathers;
    // Every level up to the one after the finished one is open (the last opens them all).
    for (size_t level = 1; level <= finished + 1 && level < LevelCount; ++level)
        progress.SetUnlocked(level, true);
    outcome.showCredits = finished + 1 == LevelCount;
    progress.savedFeathers = std::max(progress.savedFeathers, feathers);
    // Repeating a level with no more feathers than are already kept leaves this false.
    outcome.changed = openBefore != progress.UnlockedCount() || kept != progress.savedFeathers;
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
