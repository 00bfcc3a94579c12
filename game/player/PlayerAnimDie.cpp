/*
 * Plays the death sheet forward and then in reverse while the character's solid box is a sensor,
 * then requests the next state. With the level-ending flag set, Enter starts directly in reverse
 * and holds the sprite still until the controller reports that the ending has resumed. Exit
 * restores the box and the play direction and tells the controller that dying is over.
 */
#include "game/player/PlayerAnimDie.h"

#include "engine/app/Application.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerStateNames.h"

#include <box2d/box2d.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerAnimDie, Engine::StateMap);

void PlayerAnimDie::Initialize()
{
    AnimationState::Initialize();
    player = MachinePlayer();
}

void PlayerAnimDie::Enter()
{
    AnimationState::Enter();
    if (player && player->Dying())
        if (b2Body* body = player->Body())
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                if (!f->IsSensor() && f->GetType() == b2Shape::e_polygon)
                {
                    // Only the first solid polygon is switched, and it is remembered so that Exit
                    // turns back this fixture and not one that was a sensor all along.
                    sensorFixture = f;
                    body->SetAwake(true);
                    f->SetSensor(true);
                    break;
                }
    ShowFeatherTexture();
    if (!sprite)
        return;
    const bool ending = Engine::Application::Instance()->levelEnding;
    if (ending)
        sprite->Play_reverse = true;
    else
        sprite->Index = 0;
    if (ending && player && !player->EndingResumed())
        sprite->Playing = false;
}

void PlayerAnimDie::Update()
{
    if (!player || !sprite)
        return;
    if (!resumed && player->EndingResumed())
    {
        resumed = true;
        sprite->Playing = true;
    }
    if (!AtLastFrame())
        return;
    // Reverse play marks the final pass, so reaching the end here leaves the state; otherwise the
    // forward pass has just ended and the sheet is restarted in reverse.
    if (sprite->Play_reverse)
        RequestState(Engine::Application::Instance()->levelEnding ? PlayerStateNames::BeginLevel()
                                                                  : PlayerStateNames::Idle());
    else
    {
        sprite->Play_reverse = true;
        sprite->Index = 0;
        sprite->Playing = true;
    }
}

void PlayerAnimDie::Exit()
{
    if (sprite)
        sprite->Play_reverse = false;
    // The remembered pointer is only compared with the fixtures now on the body, never
    // dereferenced, since its fixture may have been destroyed meanwhile.
    if (sensorFixture && player)
        // The fixture is trusted only while it is still on the character's body.
        if (b2Body* body = player->Body())
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                if (f == sensorFixture && f->IsSensor())
                {
                    body->SetAwake(true);
                    f->SetSensor(false);
                    break;
                }
    sensorFixture = nullptr;
    if (player)
        player->FinishDying();
}

} // namespace Game
