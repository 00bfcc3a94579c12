/*
 * Turns keyboard state into sprite sheets, once per frame. The death key is handled first, then
 * running or idling, and last the facing. The mode flags remember which sheet was set, so a sheet
 * is assigned when the mode changes and not on every frame.
 */
#include "game/player/UpdateAnimationComp.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/InputManager.h"

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::UpdateAnimationComp, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::UpdateAnimationComp, Engine::SpriteAnimation);

namespace
{
constexpr float FrameTime = 1.0f / 6.0f;

// Columns and Frame_times are set together so that each column has its duration: 12 columns get 12
// entries of 1/6 second, a cycle of two seconds.
void Show(Engine::SpriteAnimation& sprite, const char* path, int32_t columns, bool looping)
{
    if (auto texture = Engine::ResourceReference::Resolve<Engine::Texture>(path))
        sprite.SetTexture(texture);
    sprite.Columns = columns;
    sprite.Rows = 1;
    sprite.Looping = looping;
    sprite.Frame_times.assign(static_cast<size_t>(columns), FrameTime);
}
} // namespace

void UpdateAnimationComp::Initialize()
{
    sprite = owner ? owner->GetComponent<Engine::SpriteAnimation>() : nullptr;
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
}

void UpdateAnimationComp::Update()
{
    if (!sprite)
        return;
    using Engine::InputManager;
    const InputManager* input = InputManager::Instance();
    const auto pressed = [input](char key) { return input->IsTriggered(Engine::Key::Letter(key)); };
    const auto notUp = [input](char key)
    { return input->GetKey(Engine::Key::Letter(key)) != InputManager::Up; };
    if (pressed('K'))
        dance = !dance;
    if (dying)
    {
        // Index counts from 0, so 8 is the last of the death sheet's 9 columns. An earlier press
        // of O is ignored.
        if (sprite->Index == 8 && pressed('O'))
            dying = false;
    }
    else if (pressed('O'))
    {
        dying = true;
        // With both flags cleared, the first update after dying ends picks the run or idle sheet
        // afresh.
        running = false;
        idle = false;
        Show(*sprite, "./data/Textures/Death.png", 9, false);
        sprite->Time_passed = 0.0f;
        sprite->Index = 0;
    }
    if (notUp('D') || notUp('A'))
    {
        // The dance flag is read just here, when a run starts, so K pressed during a run shows at
        // the next one.
        if (!dying && !running)
        {
            running = true;
            idle = false;
            if (dance)
                Show(*sprite, "./data/Textures/Dance.png", 12, true);
            else
                Show(*sprite, "./data/Textures/Run.png", 8, true);
            sprite->Playing = true;
        }
    }
    else if (!dying && !idle)
    {
        idle = true;
        running = false;
        Show(*sprite, "./data/Textures/Idle.png", 4, true);
        sprite->Playing = true;
    }
    if (transform)
    {
        // Taking the absolute value first keeps the object's size and makes repeated frames
        // harmless. D wins when both keys are down.
        float& scaleX = transform->local.scaleX;
        if (notUp('D'))
            scaleX = std::abs(scaleX);
        else if (notUp('A'))
            scaleX = -std::abs(scaleX);
    }
}

} // namespace Game
