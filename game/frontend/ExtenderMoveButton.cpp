/*
 * Delays the opening of a sub-menu until a group of objects has slid aside. A click fixes the end
 * time, each Update places the objects from the time left, and the last one calls the base class's
 * Open. `objects`, `slid`, `starts` and `distances` are matched by index, so entries are set to
 * null and never removed. A button that is no opener closes its creator's sub-menu without a
 * slide.
 */
#include "game/frontend/ExtenderMoveButton.h"

#include "engine/window/FrameRateController.h"
#include "engine/core/Console.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ExtenderMoveButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::ExtenderMoveButton, Engine::TransformComp);

void ExtenderMoveButton::Initialize()
{
    ExtenderButton::Initialize();
    slid.clear();
    starts.clear();
    for (const std::string& objectPath : objects)
    {
        Engine::GameObject* object = Engine::Scene::Instance()->FindObject(objectPath);
        Engine::TransformComp* t = object ? object->GetComponent<Engine::TransformComp>() : nullptr;
        if (!t)
            Engine::Console::Out() << "ExtenderMoveButton: no object with a transform at \"" << objectPath
                                   << "\"\n";
        slid.push_back(t);
        // A missing object still takes a slot in both lists, so later objects keep their own start
        // and distance.
        starts.push_back(t ? Engine::Vec2{t->local.translateX, t->local.translateY} : Engine::Vec2{});
    }
    sliding = false;
}

void ExtenderMoveButton::Shutdown()
{
    ExtenderButton::Shutdown();
    const std::vector<Engine::GameObject*> closing = std::move(created);
    // Emptied before the Destroy calls, so that ForgetDeleted does not sweep the same objects
    // again.
    created.clear();
    opened = false;
    for (Engine::GameObject* object : closing)
        object->Destroy();
}

void ExtenderMoveButton::ForgetDeleted(const Engine::IBase* object)
{
    ExtenderButton::ForgetDeleted(object);
    // Bound by reference, so the slot itself is cleared and Update skips it.
    for (Engine::TransformComp*& t : slid)
        if (OwnedBy(t, object))
            t = nullptr;
}

void ExtenderMoveButton::Update()
{
    Hover();
    const bool clicked = Clicked();
    if (!IsOpener())
    {
        if (clicked)
            CloseCreators();
        return;
    }
    // Clicks during the slide or while the sub-menu is open are ignored, so the end time is not
    // pushed back.
    if (clicked && !opened && !sliding)
    {
        sliding = true;
        slideEnd = Engine::FrameRateController::Instance()->SimulationSeconds() + lerpingTime;
    }
    if (!sliding)
        return;
    const double now = Engine::FrameRateController::Instance()->SimulationSeconds();
    // Runs from 0 to 1: with 2 s to slide and 1 s left, p is 0.5 and eased is sin(pi/4), about
    // 0.71, so a distance of 10 has moved 7.1. A time of 0 skips the division and finishes in one
    // frame.
    const float p = lerpingTime > 0.0f ? static_cast<float>(1.0 - (slideEnd - now) / lerpingTime) : 1.0f;
    const float eased = std::sin(std::min(p, 1.0f) * std::numbers::pi_v<float> / 2.0f);
    for (size_t i = 0; i < slid.size(); ++i)
    {
        if (!slid[i])
            continue;
        const Engine::Vec2 distance = i < distances.size() ? distances[i] : Engine::Vec2{};
        // Set from the start and not added to the current place, so rounding does not build up
        // over the frames.
        slid[i]->local.translateX = starts[i].x + eased * distance.x;
        slid[i]->local.translateY = starts[i].y + eased * distance.y;
    }
    if (p >= 1.0f)
    {
        sliding = false;
        Open();
    }
}

void ExtenderMoveButton::Describe(Engine::PropertyVisitor& visitor)
{
    ExtenderButton::Describe(visitor);
    visitor.Value("Objects", objects);
    visitor.Value("Distances", distances);
    visitor.Value("Lerping_Time", lerpingTime);
}

void ExtenderMoveButton::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    // An infinite time would make p NaN in Update, and the slide would never reach its end.
    if (!std::isfinite(lerpingTime) || lerpingTime < 0.0f)
    {
        Engine::Console::Out() << "ExtenderMoveButton: Lerping_Time " << lerpingTime
                               << " is unusable: 0 is used\n";
        lerpingTime = 0.0f;
    }
    if (distances.size() != objects.size())
        Engine::Console::Out() << "ExtenderMoveButton: " << objects.size() << " objects but "
                               << distances.size() << " distances: objects without one stay put\n";
}

} // namespace Game
