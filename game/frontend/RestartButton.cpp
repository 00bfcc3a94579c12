/*
 * Handles a click in one of two ways: it asks the character to respawn, or makes the scene load
 * its level file again through an application reload. Both end by closing the pause overlay.
 */
#include "game/frontend/RestartButton.h"

#include "engine/app/Application.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "game/frontend/MenuManager.h"
#include "game/player/PlayerController.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::RestartButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::RestartButton, Engine::TransformComp);

namespace
{
// Searches the spaces in order and passes over a "Player" object that has no controller.
PlayerController* FindCharacter(const Engine::Scene& scene)
{
    for (const Engine::Space* space : scene.spaces)
        if (const Engine::GameObject* player = space->FindChild("Player"))
            if (auto* controller = player->GetComponent<PlayerController>())
                return controller;
    return nullptr;
}
} // namespace

std::string RestartButton::LevelPath(const Engine::Scene& scene)
{
    const auto fallback = scene.fallbacks.find(scene.currentPath);
    // A checkpoint scene with no recorded fallback yields its own path.
    if (scene.currentPath == PlayerController::CheckpointScene && fallback != scene.fallbacks.end())
        return fallback->second;
    return scene.currentPath;
}

void RestartButton::Update()
{
    Hover();
    if (!Clicked())
        return;
    Engine::Scene* scene = Engine::Scene::Instance();
    PlayerController* character = FindCharacter(*scene);
    // Without a character, a checkpoint button reloads the level file instead.
    if (fromCheckpoint && character)
        character->Respawn();
    else
    {
        // Held as a copy, because the scene's current path is cleared before the request. An empty
        // path leaves the overlay open and changes nothing.
        const std::string path = LevelPath(*scene);
        if (path.empty())
            return;
        // Forgotten first: the scene reads only a path other than its current one.
        scene->currentPath.clear();
        scene->RequestScene(path);
        Engine::Application::Instance()->state = Engine::Application::Reload;
    }
    // Last: closing the overlay deletes this button with it.
    Menu()->ClosePauseOverlay();
}

void RestartButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("FromCheckpoint", fromCheckpoint);
}

} // namespace Game
