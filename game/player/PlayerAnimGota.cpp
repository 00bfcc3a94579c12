/*
 * Runs the drop cutscene as numbered phases: 0, 1 and 2 each play one sheet, and 3 leaves the drop
 * invisible and stopped. Enter hides the character, blocks its input and starts the ending on its
 * controller. Update changes sheets near their ends, brings the character back during the second
 * sheet and resumes its held death pose at the end of the third. Update does nothing while the
 * level-ending flag is clear.
 */
#include "game/player/PlayerAnimGota.h"

#include "engine/app/Application.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMachine.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerStateNames.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimGota, Engine::StateMap);

void PlayerAnimGota::Initialize()
{
    AnimationState::Initialize();
    // Both pointers are cleared first, so a repeated Initialize that finds no character keeps none
    // from before.
    player = nullptr;
    playerSprite = nullptr;
    if (Engine::GameObject* object = Engine::Scene::Instance()->FindObject(PlayerPath))
    {
        player = object->GetComponent<PlayerController>();
        playerSprite = object->GetComponent<Engine::SpriteAnimation>();
    }
}

void PlayerAnimGota::Enter()
{
    AnimationState::Enter();
    phase = 0;
    if (player)
    {
        player->BlockInput();
        ShowTexture(FirstSheet);
        player->RunEnding();
        if (Engine::GameObject* cloud = Engine::Scene::Instance()->FindObject(CloudPath))
            player->SetFadeSprite(cloud->GetComponent<Engine::Sprite>(true));
    }
    if (playerSprite)
        playerSprite->Color.a = 0.0f;
    // Set after the base Enter so that these times replace the loaded layout's. The second sheet
    // keeps them as well.
    if (sprite)
        sprite->Frame_times.assign(FirstFrames, FrameTime);
}

void PlayerAnimGota::Update()
{
    if (!sprite || !Engine::Application::Instance()->levelEnding)
        return;
    // Signed, so that subtracting from a short or empty list goes below zero instead of wrapping
    // to a huge unsigned number.
    const int64_t frames = static_cast<int64_t>(sprite->Frame_times.size());
    const int64_t index = sprite->Index;
    // With 102 frame times the first two sheets give way at index 99; the third has 56 and ends at
    // index 52.
    const bool nearEnd = phase == 2 ? index >= frames - 4 : index >= frames - 3;
    if (nearEnd)
    {
        if (phase == 0)
        {
            ShowTexture(SecondSheet);
            sprite->Index = 0;
            phase = 1;
        }
        else if (phase == 2)
        {
            if (player)
                player->ResumeEnding();
            sprite->Color = Engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
            sprite->Playing = false;
            phase = 3;
            // The played drop stays out of a checkpoint file saved from now on, and the character read
            // back from it starts as in any level, in the begin-level pose that hands it over: a respawn
            // there neither replays the drop nor leaves the character waiting for it.
            if (machine && machine->owner)
                machine->owner->saveEnabled = false;
            if (Engine::StateMachine* states =
                    player && player->owner ? player->owner->GetComponent<Engine::StateMachine>() : nullptr)
                states->initialStateName = PlayerStateNames::BeginLevel();
        }
        else
        {
            ShowTexture(ThirdSheet);
            // 7 rows by 8 columns make 56 cells, matching ThirdFrames; the three values have to
            // change together.
            sprite->Rows = 7;
            sprite->Columns = 8;
            sprite->Frame_times.assign(ThirdFrames, FrameTime);
            sprite->Index = 0;
            ++phase;
        }
        return;
    }
    if (phase == 1 && index == AppearFrame)
    {
        // Undoes the zero alpha from Enter before the death pose is requested, which would
        // otherwise play unseen.
        if (playerSprite)
            playerSprite->Color = Engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
        if (player)
            player->PlayDieAnimation();
    }
}

} // namespace Game
