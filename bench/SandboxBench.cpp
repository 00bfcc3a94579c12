// The sandbox's drawn shapes against plain Box2D in the same run: 500 sketched boxes stepped for 600
// frames through the physics manager, each outlined through the pinned debug lines and tested under the
// mouse every step, against the same boxes in a bare Box2D world.
#include "engine/graphics/DebugLines.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "game/sandbox/PhysicBoxComp.h"

#include "bench/support/BenchSystems.h"
#include "bench/support/RawBoxes.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

namespace
{

constexpr int Frames = 600;
constexpr int Boxes = 500;

b2Vec2 Start(int i)
{
    return b2Vec2(-22.0f + 1.1f * static_cast<float>(i % 40), 1.0f + 1.1f * static_cast<float>(i / 40));
}

double RunSandbox()
{
    using namespace Engine;
    Bench::StartPhysics();
    Factory* factory = Factory::Instance();
    Space* space = factory->CreateSpace("Bench");
    Scene::Instance()->AddSpace(space);
    auto add = [&](b2Vec2 at, Vec2 size, b2BodyType type)
    {
        GameObject* object = factory->CreateGameObject("");
        space->AddChild(object);
        factory->AddComponent<Game::PhysicBoxComp>(object)->Build({at.x, at.y}, size, 0.0f, type);
    };
    add(b2Vec2(0, -0.5f), {120, 1}, b2_staticBody);
    for (int i = 0; i < Boxes; ++i)
        add(Start(i), {1, 1}, b2_dynamicBody);
    DebugLines::Pin(true);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; ++f)
    {
        PhysicsManager::Instance()->Update();
        DebugLines::Clear();
    }
    const double seconds = Bench::SecondsSince(start);
    DebugLines::Pin(false);
    space->Destroy();
    factory->Update();
    return seconds;
}

double RunRaw()
{
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
    b2FixtureDef fixture;
    fixture.density = 1.0f;
    fixture.friction = 0.2f;
    auto add = [&](b2Vec2 at, float hx, float hy, b2BodyType type)
    { Bench::AddRawBox(*world, fixture, at, hx, hy, type); };
    add(b2Vec2(0, -0.5f), 60.0f, 0.5f, b2_staticBody);
    for (int i = 0; i < Boxes; ++i)
        add(Start(i), 0.5f, 0.5f, b2_dynamicBody);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; ++f)
        world->Step(1.0f / 60.0f, 16, 4);
    return Bench::SecondsSince(start);
}

/// Both variants alternately in every iteration; "ratio" is sandbox time over raw Box2D time.
void BM_Sketched500Boxes600Frames_Ratio(benchmark::State& state)
{
    Bench::AlternateRatio(state, "sandbox", RunSandbox, "raw", [] { return RunRaw(); });
}
BENCHMARK(BM_Sketched500Boxes600Frames_Ratio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
