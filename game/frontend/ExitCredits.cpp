/*
 * Moves the owner's transform upwards in legs, holding still after each one, and closes the top
 * menu level when the fourth hold ends. Initialize sets the starting point and resets the
 * counters; Update then either counts a hold or moves one step, never both. Without a transform
 * nothing moves and the level is not closed from here.
 */
#include "game/frontend/ExitCredits.h"

#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "game/frontend/MenuManager.h"

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ExitCredits, Engine::LogicManager);

namespace
{
// Infinity and NaN are replaced because the comparisons in Update could then stay false for good,
// leaving the credits scrolling or holding forever. Negative numbers pass.
void Check(float& value, float fallback, const char* key)
{
    if (std::isfinite(value))
        return;
    Engine::Console::Out() << "ExitCredits: " << key << " is not a number: " << fallback << " is used\n";
    value = fallback;
}
} // namespace

void ExitCredits::Initialize()
{
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
    Engine::Vec2 start = startDisplacement;
    const Engine::Camera* camera = Engine::Scene::Instance()->mainCamera;
    if (camera && camera->transform)
        start =
            start + Engine::Vec2{camera->transform->local.translateX, camera->transform->local.translateY};
    if (transform)
    {
        transform->local.translateX = start.x;
        transform->local.translateY = start.y;
    }
    // Each leg is measured from here or from the last stop. With a first distance of 0, the first
    // step of 0.5 * 0.016 = 0.008 already exceeds it and the credits pause at once.
    anchorY = start.y;
    nextDistance = distanceToFirstNames;
    holding = false;
    pauses = 0;
    holdTime = 0.0f;
}

void ExitCredits::Update()
{
    if (holding)
    {
        // With 3 s, 188 steps add up to 3.008, so the first hold ends on the 189th update.
        if (holdTime > displayTime)
        {
            if (pauses == 3)
            {
                MenuManager::Instance()->CloseTopLevel();
                // Returns at once, so nothing of this object is touched after its level closes.
                return;
            }
            Engine::Console::Out() << "displaying\n";
            ++pauses;
            holdTime = 0.0f;
            holding = false;
        }
        holdTime += Step;
        return;
    }
    if (!transform)
        return;
    float& y = transform->local.translateY;
    y += transitionSpeed * Step;
    if (y - anchorY > nextDistance)
    {
        // Picks the leg that follows this hold. `pauses` counts finished holds, so it is still 0
        // at the first stop.
        nextDistance = pauses == 1   ? distanceToSecondNames
                       : pauses == 2 ? distanceToFinalStop
                                     : distanceToThirdNames;
        anchorY = y;
        holding = true;
    }
}

void ExitCredits::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("DisplayTime", displayTime);
    visitor.Value("TransitionSpeed", transitionSpeed);
    visitor.Value("StartDisplacement", startDisplacement);
    visitor.Value("DistanceToFirstNames", distanceToFirstNames);
    visitor.Value("DistanceToSecondNames", distanceToSecondNames);
    visitor.Value("DistanceToThirdNames", distanceToThirdNames);
    visitor.Value("DistanceToFinalStop", distanceToFinalStop);
}

void ExitCredits::Deserialize(Engine::ISerializer& serializer)
{
    Component::Deserialize(serializer);
    Check(displayTime, 3.0f, "DisplayTime");
    Check(transitionSpeed, 0.5f, "TransitionSpeed");
    Check(startDisplacement.x, 0.0f, "StartDisplacement x");
    Check(startDisplacement.y, 0.0f, "StartDisplacement y");
    Check(distanceToFirstNames, 0.0f, "DistanceToFirstNames");
    Check(distanceToSecondNames, 3.0f, "DistanceToSecondNames");
    Check(distanceToThirdNames, 6.0f, "DistanceToThirdNames");
    Check(distanceToFinalStop, 0.0f, "DistanceToFinalStop");
}

} // namespace Game
