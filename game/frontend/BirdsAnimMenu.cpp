/*
 * Holds a menu bird still until the player controller reports its end, then moves the bird a fixed
 * step per Update. Initialize looks the companions up by path, Enter prepares the sprite with
 * playback off, and Update starts it. Without a player the end is never reached and the bird is
 * not moved.
 */
#include "game/frontend/BirdsAnimMenu.h"

#include "engine/app/Application.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "game/player/PlayerController.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::BirdsAnimMenu, Engine::StateMap);

void BirdsAnimMenu::Initialize()
{
    AnimationState::Initialize();
    const Engine::Scene* scene = Engine::Scene::Instance();
    const Engine::GameObject* bird = scene->FindObject(count != 0 ? "Space_1/Bird2" : "Space_1/Bird1");
    birdTransform = bird ? bird->GetComponent<Engine::TransformComp>() : nullptr;
    birdSprite = bird ? bird->GetComponent<Engine::SpriteAnimation>() : nullptr;
    const Engine::GameObject* character = scene->FindObject("Space_1/Player");
    player = character ? character->GetComponent<PlayerController>() : nullptr;
}

void BirdsAnimMenu::Enter()
{
    AnimationState::Enter();
    if (!sprite)
        return;
    if (birdSprite)
        ShowTexture(BirdSheet);
    sprite->Playing = false;
    sprite->Looping = true;
}

void BirdsAnimMenu::Update()
{
    const bool ended = player && player->EndReached();
    // Follows the player's state on each Update, so the flapping would stop again if EndReached
    // went back to false.
    if (sprite)
        sprite->Playing = ended;
    if (!ended || !birdTransform)
        return;
    // The step is per Update and not scaled by time: at 0.021 across, one unit takes about 48
    // Updates.
    birdTransform->local.translateX += StepX;
    birdTransform->local.translateY += StepY;
    // Only an instance with count 0 loads the menu, so one driving the other bird does not request
    // it too.
    if (count == 0 && birdTransform->local.translateX >= LeaveX)
    {
        Engine::Scene::Instance()->nextPath = MainMenuScene;
        Engine::Application* application = Engine::Application::Instance();
        application->state = Engine::Application::Reload;
        application->levelEnding = false;
    }
}

void BirdsAnimMenu::Describe(Engine::PropertyVisitor& visitor)
{
    AnimationState::Describe(visitor);
    visitor.Value("Count", count);
}

} // namespace Game
