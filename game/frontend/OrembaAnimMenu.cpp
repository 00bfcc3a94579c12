/*
 * Runs the closing title in two stages, driven by the character's end state. Initialize looks up
 * the objects, Enter loads the sheet layout with playback stopped, and Update waits for
 * EndReached, then dims the light step by step before it lets the sheet play.
 */
#include "game/frontend/OrembaAnimMenu.h"

#include "engine/graphics/ComplexSprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "game/player/PlayerController.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::OrembaAnimMenu, Engine::StateMap);

void OrembaAnimMenu::Initialize()
{
    AnimationState::Initialize();
    const Engine::Scene* scene = Engine::Scene::Instance();
    const Engine::GameObject* title = scene->FindObject("Space_1/Oremba_Menu");
    titleTransform = title ? title->GetComponent<Engine::TransformComp>() : nullptr;
    titleSprite = title ? title->GetComponent<Engine::SpriteAnimation>() : nullptr;
    const Engine::GameObject* character = scene->FindObject("Space_1/Player");
    player = character ? character->GetComponent<PlayerController>() : nullptr;
    const Engine::GameObject* lamp = scene->FindObject("Space_1/Menu_Light");
    light = lamp ? lamp->GetComponent<Engine::ComplexSprite>() : nullptr;
    titleDone = false;
}

void OrembaAnimMenu::Enter()
{
    AnimationState::Enter();
    if (!sprite)
        return;
    if (titleTransform)
        ShowTexture(TitleSheet);
    // 3 rows of 13 columns give 39 cells, matching TitleFrames, so each cell gets one frame time.
    sprite->Rows = TitleRows;
    sprite->Columns = TitleColumns;
    sprite->Frame_times.assign(TitleFrames, TitleFrameTime);
    sprite->Playing = false;
}

void OrembaAnimMenu::Update()
{
    // The step is per update, not per second: from 1.0 the light takes 164 updates to fall below
    // 0.51. Without a light the title starts at once.
    if (player && player->EndReached())
    {
        if (light && light->Whites.y >= LightDimmedBelow)
            light->Whites.y -= LightStep;
        else if (sprite)
            sprite->Playing = true;
    }
    if (!titleDone && sprite && AtLastFrame())
    {
        sprite->Playing = false;
        titleDone = true;
    }
}

} // namespace Game
