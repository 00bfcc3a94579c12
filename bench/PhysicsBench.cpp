// Physics benchmarks against plain Box2D in the same run: stepping 1,000 boxes for 600 frames through
// the physics manager (contact events and pose copy included), a settling pile of 1,000 touching
// boxes the same way, and point queries under the mouse.
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/window/InputManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"

#include "bench/support/BenchSystems.h"
#include "bench/support/RawBoxes.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace
{

constexpr int Frames = 600;
constexpr float GroundHalfWidth = 60.0f;

/// Where box i of n starts: a grid of 40 columns, 1.1 apart, rising from y = 1.
b2Vec2 BoxStart(int i, float spacing = 1.1f)
{
    return b2Vec2(-22.0f + spacing * static_cast<float>(i % 40), 1.0f + spacing * static_cast<float>(i / 40));
}

/// An object of the engine holding one box `size` centred at `at` (transform, rigidbody, box collider),
/// added to `space` and not yet initialised.
Engine::GameObject* AddEngineBox(Engine::Space* space, b2Vec2 at, Engine::Vec2 size, const b2FixtureDef& material)
{
    using namespace Engine;
    Factory* factory = Factory::Instance();
    GameObject* object = factory->CreateGameObject("");
    auto* t = factory->AddComponent<TransformComp>(object);
    t->local.translateX = at.x;
    t->local.translateY = at.y;
    factory->AddComponent<Rigidbody>(object);
    factory->AddComponent<ColliderBox>(object)->AddBox({0, 0}, size, 0.0f, material);
    space->AddChild(object);
    return object;
}

/// The same scene as objects of the engine: a static ground and `count` unit boxes.
Engine::Space* BuildEngineScene(int count, float spacing = 1.1f, bool staticBoxes = false)
{
    using namespace Engine;
    Factory* factory = Factory::Instance();
    Space* space = factory->CreateSpace("Bench");
    Scene::Instance()->AddSpace(space);
    b2FixtureDef material;
    material.density = 1.0f;
    auto add = [&](b2Vec2 at, Vec2 size) { return AddEngineBox(space, at, size, material); };
    GameObject* ground = add(b2Vec2(0, -0.5f), {2 * GroundHalfWidth, 1});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back(add(BoxStart(i, spacing), {1, 1}));
    space->Initialize();
    World* world = PhysicsManager::Instance()->GetWorld();
    world->SetBodyType(ground->GetComponent<Rigidbody>()->body, b2_staticBody);
    if (staticBoxes)
        for (GameObject* box : boxes)
            world->SetBodyType(box->GetComponent<Rigidbody>()->body, b2_staticBody);
    return space;
}

void TearDownEngineScene(Engine::Space* space)
{
    space->Destroy();
    Engine::Factory::Instance()->Update();
}

/// The same scene in a bare Box2D world, bodies and fixtures created in the same order.
std::unique_ptr<b2World> BuildRawWorld(int count, float spacing = 1.1f, bool staticBoxes = false)
{
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
    b2FixtureDef fixture;
    fixture.density = 1.0f;
    auto add = [&](b2Vec2 at, float hx, float hy, b2BodyType type)
    { Bench::AddRawBox(*world, fixture, at, hx, hy, type); };
    add(b2Vec2(0, -0.5f), GroundHalfWidth, 0.5f, b2_staticBody);
    for (int i = 0; i < count; ++i)
        add(BoxStart(i, spacing), 0.5f, 0.5f, staticBoxes ? b2_staticBody : b2_dynamicBody);
    return world;
}

double RunEngine(int count)
{
    Engine::Space* space = BuildEngineScene(count);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; ++f)
        Engine::PhysicsManager::Instance()->Update();
    const double seconds = Bench::SecondsSince(start);
    TearDownEngineScene(space);
    return seconds;
}

double RunRaw(int count)
{
    std::unique_ptr<b2World> world = BuildRawWorld(count);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; ++f)
        world->Step(1.0f / 60.0f, 16, 4);
    return Bench::SecondsSince(start);
}

void BM_Step1000Boxes600Frames_Engine(benchmark::State& state)
{
    Bench::StartPhysics();
    for (auto _ : state)
        state.SetIterationTime(RunEngine(1000));
}
BENCHMARK(BM_Step1000Boxes600Frames_Engine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Step1000Boxes600Frames_RawBox2D(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(RunRaw(1000));
}
BENCHMARK(BM_Step1000Boxes600Frames_RawBox2D)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

/// Both variants alternately in every iteration; "ratio" is engine time over raw Box2D time (target <= 1.15).
void BM_Step1000Boxes600Frames_Ratio(benchmark::State& state)
{
    Bench::StartPhysics();
    Bench::AlternateRatio(state, "engine", [] { return RunEngine(1000); }, "raw", [] { return RunRaw(1000); });
}
BENCHMARK(BM_Step1000Boxes600Frames_Ratio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

constexpr int PileBoxes = 1000;
constexpr int PileColumns = 64;
constexpr float PileBox = 0.5f;
constexpr float PilePitch = 0.6f;
constexpr float PileWallX = 0.5f * PilePitch * PileColumns + 0.6f;
constexpr int PileListeners = 16;

/// Box i of the pile: rows of 64 at 0.6 m pitch from y = 0.5, every other row shifted by a quarter
/// box so that boxes land on the edges of those below, slide and keep starting and ending contacts.
b2Vec2 PileStart(int i)
{
    const int column = i % PileColumns;
    const int row = i / PileColumns;
    const float shift = (row % 2 == 1) ? 0.25f * PileBox : 0.0f;
    return b2Vec2(-0.5f * PilePitch * (PileColumns - 1) + PilePitch * static_cast<float>(column) + shift,
                  0.5f + PilePitch * static_cast<float>(row));
}

/// A game component listening to both collision events, like hazards, checkpoints or the player.
class PileListener : public Engine::Component
{
    ENGINE_TYPE(PileListener, Engine::Component)
  public:
    PileListener()
    {
        Engine::EventHandler::Instance()->Register(this, &PileListener::OnStarted);
        Engine::EventHandler::Instance()->Register(this, &PileListener::OnEnded);
    }
    ~PileListener() override { Engine::EventHandler::Instance()->UnregisterAll(this); }
    void Initialize() override {}
    void Shutdown() override {}
    void OnStarted(const Engine::CollisionStartedEvent&) { ++touches; }
    void OnEnded(const Engine::CollisionEndedEvent&) { --touches; }
    inline static long touches = 0;
};

/// The pile as objects of the engine: a static ground, two static walls and the boxes (transform,
/// rigidbody, box collider); the ground, the walls and some boxes carry a listening component.
Engine::Space* BuildEnginePile()
{
    using namespace Engine;
    Factory* factory = Factory::Instance();
    Space* space = factory->CreateSpace("Pile");
    Scene::Instance()->AddSpace(space);
    b2FixtureDef material;
    material.density = 1.0f;
    std::vector<GameObject*> statics;
    auto add = [&](b2Vec2 at, Vec2 size, bool listens)
    {
        GameObject* object = AddEngineBox(space, at, size, material);
        if (listens)
            object->AddComponent(new PileListener());
        return object;
    };
    statics.push_back(add(b2Vec2(0, -0.5f), {2 * PileWallX + 2, 1}, true));
    statics.push_back(add(b2Vec2(-PileWallX - 0.5f, 20.0f), {1, 42}, true));
    statics.push_back(add(b2Vec2(PileWallX + 0.5f, 20.0f), {1, 42}, true));
    for (int i = 0; i < PileBoxes; ++i)
        add(PileStart(i), {PileBox, PileBox}, i % (PileBoxes / (PileListeners - 3)) == 0);
    space->Initialize();
    World* world = PhysicsManager::Instance()->GetWorld();
    for (GameObject* s : statics)
        world->SetBodyType(s->GetComponent<Rigidbody>()->body, b2_staticBody);
    return space;
}

/// The same pile in a bare Box2D world, bodies and fixtures created in the same order: a new world,
/// or `reused` emptied of its bodies (as the engine's one world is from one scene to the next).
std::unique_ptr<b2World> BuildRawPile(std::unique_ptr<b2World> reused = nullptr)
{
    auto world = reused ? std::move(reused) : std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
    while (b2Body* body = world->GetBodyList())
        world->DestroyBody(body);
    b2FixtureDef fixture;
    fixture.density = 1.0f;
    auto add = [&](b2Vec2 at, float hx, float hy, b2BodyType type)
    { Bench::AddRawBox(*world, fixture, at, hx, hy, type); };
    add(b2Vec2(0, -0.5f), PileWallX + 1, 0.5f, b2_staticBody);
    add(b2Vec2(-PileWallX - 0.5f, 20.0f), 0.5f, 21.0f, b2_staticBody);
    add(b2Vec2(PileWallX + 0.5f, 20.0f), 0.5f, 21.0f, b2_staticBody);
    for (int i = 0; i < PileBoxes; ++i)
        add(PileStart(i), 0.5f * PileBox, 0.5f * PileBox, b2_dynamicBody);
    return world;
}

/// Counts what plain Box2D reports, so the raw side pays for being told about contacts too.
class CountingListener : public b2ContactListener
{
  public:
    void BeginContact(b2Contact*) override { ++begun; }
    void EndContact(b2Contact*) override { ++ended; }
    long begun = 0;
    long ended = 0;
};

/// The mean height of the dynamic bodies: the same number on both sides when they simulate alike.
double MeanHeight(const b2World& world)
{
    double sum = 0.0;
    int n = 0;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody)
        {
            sum += body->GetPosition().y;
            ++n;
        }
    return n ? sum / n : 0.0;
}

double enginePileHeight = 0.0;
double rawPileHeight = 0.0;

double RunEnginePile(long* contacts = nullptr)
{
    Engine::Space* space = BuildEnginePile();
    PileListener::touches = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; ++f)
        Engine::PhysicsManager::Instance()->Update();
    const double seconds = Bench::SecondsSince(start);
    if (contacts)
        *contacts = Engine::PhysicsManager::Instance()->GetWorld()->GetB2World()->GetContactCount();
    enginePileHeight = MeanHeight(*Engine::PhysicsManager::Instance()->GetWorld()->GetB2World());
    TearDownEngineScene(space);
    return seconds;
}

double RunRawPile(long* begun = nullptr, bool reuseWorld = false)
{
    static std::unique_ptr<b2World> kept;
    std::unique_ptr<b2World> world = BuildRawPile(reuseWorld ? std::move(kept) : nullptr);
    CountingListener listener;
    world->SetContactListener(&listener);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; ++f)
        world->Step(1.0f / 60.0f, 16, 4);
    const double seconds = Bench::SecondsSince(start);
    if (begun)
        *begun = listener.begun;
    rawPileHeight = MeanHeight(*world);
    world->SetContactListener(nullptr);
    if (reuseWorld)
        kept = std::move(world);
    return seconds;
}

/// The settling pile through PhysicsManager::Update against plain Box2D, alternately in every
/// iteration; "ratio" is total engine time over raw Box2D time in a new world, "median_ratio" the
/// median of the iterations' ratios, "ratio_to_reused_world" the ratio to raw Box2D in one world
/// emptied and refilled every iteration, as the engine's world is.
void BM_Pile1000Boxes600Frames_Ratio(benchmark::State& state)
{
    Bench::StartPhysics();
    double engine = 0.0;
    double raw = 0.0;
    long contacts = 0;
    long begun = 0;
    double rawReused = 0.0;
    std::vector<double> ratios;
    for (auto _ : state)
    {
        const double e = RunEnginePile(&contacts);
        const double r = RunRawPile(&begun);
        rawReused += RunRawPile(nullptr, true);
        engine += e;
        raw += r;
        ratios.push_back(e / r);
        state.SetIterationTime(e + r);
    }
    state.counters["ratio_to_reused_world"] = engine / rawReused;
    std::sort(ratios.begin(), ratios.end());
    state.counters["engine_ms"] = 1000.0 * engine / static_cast<double>(state.iterations());
    state.counters["raw_ms"] = 1000.0 * raw / static_cast<double>(state.iterations());
    state.counters["ratio"] = engine / raw;
    state.counters["median_ratio"] = ratios[ratios.size() / 2];
    state.counters["contacts_at_end"] = static_cast<double>(contacts);
    state.counters["contacts_begun"] = static_cast<double>(begun);
    state.counters["engine_mean_y"] = enginePileHeight;
    state.counters["raw_mean_y"] = rawPileHeight;
}
BENCHMARK(BM_Pile1000Boxes600Frames_Ratio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

/// Mouse positions sweeping the grid of 2,000 static boxes (and some empty space).
std::vector<Engine::Vec2> MousePath()
{
    std::vector<Engine::Vec2> path;
    for (int i = 0; i < 256; ++i)
        path.push_back({-25.0f + 0.21f * static_cast<float>(i), 0.5f + 0.33f * static_cast<float>(i % 180)});
    return path;
}

void BM_BodiesUnderMouse2000Bodies_Engine(benchmark::State& state)
{
    Bench::StartPhysics();
    Engine::Space* space = BuildEngineScene(2000, 1.1f, true);
    Engine::PhysicsManager* physics = Engine::PhysicsManager::Instance();
    const std::vector<Engine::Vec2> path = MousePath();
    size_t i = 0;
    size_t found = 0;
    for (auto _ : state)
    {
        Engine::InputManager::Instance()->mousePosition = path[i++ % path.size()];
        const std::vector<b2Body*> bodies = physics->BodiesAtPoint(Engine::Camera::CursorWorldPoint());
        found += bodies.size();
        benchmark::DoNotOptimize(bodies.data());
    }
    state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    TearDownEngineScene(space);
}
BENCHMARK(BM_BodiesUnderMouse2000Bodies_Engine)->Unit(benchmark::kMicrosecond);

/// The same question asked of bare Box2D the same way: every body's fixtures tested in turn.
void BM_BodiesUnderMouse2000Bodies_RawBox2D(benchmark::State& state)
{
    std::unique_ptr<b2World> world = BuildRawWorld(2000, 1.1f, true);
    const std::vector<Engine::Vec2> path = MousePath();
    size_t i = 0;
    size_t found = 0;
    for (auto _ : state)
    {
        const Engine::Vec2 m = path[i++ % path.size()];
        const b2Vec2 p(m.x, m.y);
        std::vector<b2Body*> bodies;
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                if (!f->IsSensor() && f->TestPoint(p))
                {
                    bodies.push_back(body);
                    break;
                }
        found += bodies.size();
        benchmark::DoNotOptimize(bodies.data());
    }
    state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BodiesUnderMouse2000Bodies_RawBox2D)->Unit(benchmark::kMicrosecond);

} // namespace
