/*
 * Runs two timers side by side on the frame step, one raising the sprite's alpha and the other
 * ending the scene. Deserialize makes the loaded times usable, Initialize copies them into the
 * timers, and Update advances both until it requests the next scene.
 */
#include "game/frontend/QuorvelLogo.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/graphics/Sprite.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"

#include <algorithm>
#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::QuorvelLogo, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::QuorvelLogo, Engine::Sprite);

namespace
{
// Zero is a usable time: such a timer counts as expired from the start, so the fade is skipped or
// the scene switches on the first update.
float CheckedTime(float value, const char* key)
{
    if (std::isfinite(value) && value >= 0.0f)
        return value;
    Engine::Console::Out() << "QuorvelLogo: " << key << " " << value << " is unusable: 0 is used\n";
    return 0.0f;
}
} // namespace

void QuorvelLogo::Initialize()
{
    sprite = owner ? owner->GetComponent<Engine::Sprite>(true) : nullptr;
    alphaTimer = {alphaTime, 0.0f, false};
    sceneTimer = {sceneTime, 0.0f, false};
}

void QuorvelLogo::Update()
{
    const float dt = static_cast<float>(Engine::FrameRateController::Instance()->stepTime);
    // An expired timer is skipped, which also keeps a zero duration out of the division.
    if (!alphaTimer.Expired())
    {
        alphaTimer.elapsed += dt;
        // The last step can overshoot: 2.01 of 2 seconds would give 1.005 without the cap.
        if (sprite)
            sprite->Color.a = std::min(alphaTimer.elapsed / alphaTimer.duration, 1.0f);
    }
    // Tested before the time is added, so the switch comes on the update after the one that
    // reaches the duration.
    if (sceneTimer.Expired())
    {
        Engine::Scene::Instance()->nextPath = nextScene;
        Engine::Application::Instance()->state = Engine::Application::Reload;
    }
    else
        sceneTimer.elapsed += dt;
}

void QuorvelLogo::Describe(Engine::PropertyVisitor& visitor)
{
    DescribeEnabled(visitor);
    visitor.Value("Alpha_time", alphaTime);
    visitor.Value("Scene_time", sceneTime);
    visitor.Value("Next_scene", nextScene);
}

void QuorvelLogo::Deserialize(Engine::ISerializer& serializer)
{
    Component::Deserialize(serializer);
    alphaTime = CheckedTime(alphaTime, "Alpha_time");
    sceneTime = CheckedTime(sceneTime, "Scene_time");
}

} // namespace Game
