// The character's controller per frame: one frame of logic and physics with the shipped character
// running among 200 drawn strokes it touches, against the same frame with the controller switched off.
#include "engine/core/KeyCodes.h"
#include "engine/logic/LogicManager.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/window/InputManager.h"
#include "game/player/PlayerController.h"

#include "bench/support/BenchSystems.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

namespace
{

constexpr int Strokes = 200;
constexpr int Frames = 300;

void StartPlayerEngine()
{
    Bench::StartPhysics();
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    Engine::StateMap::Instance()->Initialize();
}

Engine::GameObject* AddBox(Engine::Space* space, float x, float y, Engine::Vec2 size, bool isStatic)
{
    using namespace Engine;
    Factory* factory = Factory::Instance();
    GameObject* object = factory->CreateGameObject("Stroke");
    auto* t = factory->AddComponent<TransformComp>(object);
    t->local.translateX = x;
    t->local.translateY = y;
    auto* rigidbody = factory->AddComponent<Rigidbody>(object);
    auto* box = factory->AddComponent<ColliderBox>(object);
    b2FixtureDef material;
    material.density = 0.2f;
    material.friction = 0.2f;
    box->AddBox({0.0f, 0.0f}, size, 0.0f, material);
    space->AddChild(object);
    object->Initialize();
    if (isStatic && rigidbody->body)
        rigidbody->body->SetType(b2_staticBody);
    return object;
}

/// A level: ground, the character from its object file, 200 strokes lying ahead of it, each one
/// recorded as touched by the character. Null when the character file is missing.
Game::PlayerController* BuildLevel(Engine::Space*& space)
{
    using namespace Engine;
    space = Factory::Instance()->CreateSpace("Space_1");
    Scene::Instance()->AddSpace(space);
    const auto loaded = Factory::Instance()->LoadSet("./data/Scenes/Player.xml", space);
    if (loaded.empty())
        return nullptr;
    AddBox(space, 0.0f, -0.5f, {400.0f, 1.0f}, true);
    space->Initialize();
    auto* player = loaded.front()->GetComponent<Game::PlayerController>();
    if (!player)
        return nullptr;
    player->UnblockInput();
    for (int i = 0; i < Strokes; ++i)
    {
        GameObject* stroke = AddBox(space, 2.0f + 0.35f * static_cast<float>(i % 100),
                                    0.3f + 0.6f * static_cast<float>(i / 100), {0.3f, 0.1f}, false);
        player->Touched().Track(stroke->GetComponent<Rigidbody>()->body, false);
    }
    return player;
}

void TearDown(Engine::Space* space)
{
    Engine::Scene::Instance()->RemoveSpace(space);
    space->Destroy();
    Engine::Factory::Instance()->Update();
}

struct FrameTimes
{
    double logic = 0.0;
    double physics = 0.0;
};

/// Seconds for `Frames` frames of logic and physics, the controller on or off (negative when the level
/// could not be built); `split` receives the logic and physics parts.
double RunFrames(bool controllerOn, FrameTimes& split)
{
    using namespace Engine;
    Space* space = nullptr;
    Game::PlayerController* player = BuildLevel(space);
    if (!player)
        return -1.0;
    player->SetEnabled(controllerOn);
    InputManager::Instance()->keys[Key::Letter('D')] = InputManager::Held;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int f = 0; f < Frames; ++f)
    {
        const auto a = Clock::now();
        LogicManager::Instance()->Update();
        const auto b = Clock::now();
        PhysicsManager::Instance()->Update();
        split.logic += std::chrono::duration<double>(b - a).count();
        split.physics += std::chrono::duration<double>(Clock::now() - b).count();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    InputManager::Instance()->keys[Key::Letter('D')] = InputManager::Up;
    TearDown(space);
    return seconds;
}

/// Both variants alternately; "controller_us_per_frame" is what the controller adds to a frame and
/// "ratio" the frame time with it over the frame time without it. The logic part is the controller's
/// own work; the physics part grows with it because the strokes it pushes move and collide.
void BM_PlayerFrame200TouchedStrokes_Ratio(benchmark::State& state)
{
    StartPlayerEngine();
    double with = 0.0;
    double without = 0.0;
    FrameTimes withSplit;
    FrameTimes withoutSplit;
    for (auto _ : state)
    {
        const double w = RunFrames(true, withSplit);
        const double wo = RunFrames(false, withoutSplit);
        if (w < 0.0 || wo < 0.0)
        {
            state.SkipWithError("./data/Scenes/Player.xml is missing: run from the repository root");
            return;
        }
        with += w;
        without += wo;
        state.SetIterationTime(w + wo);
    }
    const double n = static_cast<double>(state.iterations()) * Frames;
    state.counters["with_us_per_frame"] = 1e6 * with / n;
    state.counters["without_us_per_frame"] = 1e6 * without / n;
    state.counters["controller_us_per_frame"] = 1e6 * (with - without) / n;
    state.counters["ratio"] = with / without;
    state.counters["logic_with_us"] = 1e6 * withSplit.logic / n;
    state.counters["logic_without_us"] = 1e6 * withoutSplit.logic / n;
    state.counters["physics_with_us"] = 1e6 * withSplit.physics / n;
    state.counters["physics_without_us"] = 1e6 * withoutSplit.physics / n;
}
BENCHMARK(BM_PlayerFrame200TouchedStrokes_Ratio)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
