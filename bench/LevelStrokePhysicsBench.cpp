// The physics of Level 1 with 500 rigid strokes left behind (piled at the start and laid along the
// level, all come to rest), against bare Box2D stepping a copy of the same bodies side by side: every
// body with its type, pose, velocities, damping, gravity scale and fixtures, and the level's revolute
// joints, in a world of the same gravity, step and iterations, with Box2D's own defaults for the rest
// (bodies may sleep). Headless: no display needed.
#include "bench/support/GroundProbe.h"
#include "bench/support/RatioCounters.h"
#include "engine/core/Console.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BodyCopy.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/drawing/StrokeGeometry.h"

#include "support/HeadlessEngine.h"
#include "support/Playthrough.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Testing::Playthrough;

const fs::path StartFolder = fs::current_path();

constexpr int PiledStrokes = 100;
constexpr int SpreadStrokes = 400;
constexpr int TimedSteps = 600;
constexpr int SettleSteps = 1200;
constexpr int RestSteps = 600;

b2World* EngineWorld()
{
    return Engine::PhysicsManager::Instance()->GetWorld()->GetB2World();
}

/// A finished stroke of one segment from `a` to `b`, made through the brush as a drawn one is.
void StrokeAt(Game::BrushManager& manager, b2Vec2 a, b2Vec2 b)
{
    manager.anchorBody = nullptr;
    manager.StartStroke({a.x, a.y});
    manager.CurrentBrush()->points.push_back({0.5f * (a.x + b.x), 0.5f * (a.y + b.y)});
    manager.EndStroke({b.x, b.y});
}

/// 100 strokes dropped in rows above the start (they fall into a pile) and 400 laid on the ground
/// along the level, where no hazard erases them.
void LeaveStrokes(Playthrough& play)
{
    Game::BrushManager& manager = *play.Brushes();
    for (int i = 0; i < PiledStrokes; ++i)
    {
        const float x = -76.5f + 0.35f * static_cast<float>(i % 20);
        const float y = 1.2f + 0.5f * static_cast<float>(i / 20);
        StrokeAt(manager, {x, y}, {x + 0.3f, y + 0.05f});
    }
    b2World* world = EngineWorld();
    const b2AABB extent = Bench::StaticExtent(*world);
    const float step = (extent.upperBound.x - extent.lowerBound.x) / static_cast<float>(SpreadStrokes);
    for (int i = 0; i < SpreadStrokes; ++i)
    {
        float x = extent.lowerBound.x + step * (static_cast<float>(i) + 0.5f);
        const Bench::GroundBelow below = Bench::FindGround(*world, extent, x);
        const float y = below.ground.y + 0.3f;
        StrokeAt(manager, {x, y}, {x + 0.3f, y});
    }
}

/// Strokes whose bodies still move noticeably.
int MovingStrokes(const Playthrough& play)
{
    int moving = 0;
    for (Engine::GameObject* stroke : play.Brushes()->strokes)
        if (const auto* rigidbody = stroke->GetComponent<Engine::Rigidbody>(); rigidbody && rigidbody->body)
            moving += rigidbody->body->GetLinearVelocity().Length() > 0.05f ||
                      std::abs(rigidbody->body->GetAngularVelocity()) > 0.05f;
    return moving;
}

int AwakeStrokes(const Playthrough& play)
{
    int awake = 0;
    for (Engine::GameObject* stroke : play.Brushes()->strokes)
        if (const auto* rigidbody = stroke->GetComponent<Engine::Rigidbody>(); rigidbody && rigidbody->body)
            awake += rigidbody->body->IsAwake();
    return awake;
}

/// Dynamic bodies of the world that are awake.
int AwakeBodies(const b2World& world)
{
    int awake = 0;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        awake += body->GetType() == b2_dynamicBody && body->IsAwake();
    return awake;
}

/// A bare Box2D copy of every body, fixture and revolute joint of `source`, as they stand now.
std::unique_ptr<b2World> CopyWorld(b2World& source)
{
    auto copy = std::make_unique<b2World>(source.GetGravity());
    std::unordered_map<const b2Body*, b2Body*> bodies;
    for (b2Body* body = source.GetBodyList(); body; body = body->GetNext())
    {
        b2BodyDef def = Engine::BodyCopy::DefinitionOf(*body);
        def.allowSleep = true; // Box2D's default: the raw side lets every body sleep
        b2Body* made = copy->CreateBody(&def);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        {
            b2FixtureDef f;
            f.shape = fixture->GetShape();
            f.friction = fixture->GetFriction();
            f.restitution = fixture->GetRestitution();
            f.density = fixture->GetDensity();
            f.isSensor = fixture->IsSensor();
            f.filter = fixture->GetFilterData();
            made->CreateFixture(&f);
        }
        // The mass the engine's body has (a collider may set its own).
        b2MassData mass;
        body->GetMassData(&mass);
        if (def.type == b2_dynamicBody)
            made->SetMassData(&mass);
        bodies[body] = made;
    }
    for (b2Joint* joint = source.GetJointList(); joint; joint = joint->GetNext())
    {
        if (joint->GetType() != e_revoluteJoint)
            continue;
        const auto* revolute = static_cast<const b2RevoluteJoint*>(joint);
        b2RevoluteJointDef def;
        def.bodyA = bodies[joint->GetBodyA()];
        def.bodyB = bodies[joint->GetBodyB()];
        def.localAnchorA = revolute->GetLocalAnchorA();
        def.localAnchorB = revolute->GetLocalAnchorB();
        def.referenceAngle = revolute->GetReferenceAngle();
        def.enableLimit = revolute->IsLimitEnabled();
        def.lowerAngle = revolute->GetLowerLimit();
        def.upperAngle = revolute->GetUpperLimit();
        def.enableMotor = revolute->IsMotorEnabled();
        def.motorSpeed = revolute->GetMotorSpeed();
        def.maxMotorTorque = revolute->GetMaxMotorTorque();
        def.collideConnected = joint->GetCollideConnected();
        copy->CreateJoint(&def);
    }
    return copy;
}

/// Level 1, run until the character takes control and rests, with the strokes just left (falling).
std::unique_ptr<Playthrough> StartLevelWithStrokes()
{
    fs::current_path(StartFolder);
    Engine::Console::SetEcho(false);
    auto play = std::make_unique<Playthrough>("./data/Scenes/Level1.xml");
    if (!play->RunUntil([&] { return !play->Scripted(); }, 1500))
        return nullptr;
    play->Frames(60);
    if (!play->Brushes() || !play->Brushes()->CurrentBrush())
        return nullptr;
    LeaveStrokes(*play);
    return play;
}

/// With resting_strokes_sleep 0 the strokes never sleep (the game's default), with 1 they sleep once at
/// rest. Each iteration: 600 steps, each the engine's physics update (the Box2D step, the contact listener's
/// events to the game, every physics component's pose copied to its transform) and then one step of
/// the bare copy, timed apart. Counters: "ratio" the median of the per-iteration wall ratios engine /
/// raw, "cpu_ratio" of thread processor time, "engine_ms" and "raw_ms" a step, "worst_over_mean" the
/// slowest engine step over the mean engine step in processor time (a step the machine took the
/// processor away from counts only its own work), "wall_worst_over_mean" the same in wall time, "raw_worst_over_mean" the bare copy's in processor time, "strokes" left, "awake" of them awake when timing starts
/// (600 steps after they stopped moving), "awake_bodies" and "raw_awake_bodies" the
/// dynamic bodies awake in each world at the end, "contacts" and "raw_contacts" their contacts.
void BM_Level1Physics500Strokes_RatioToRawBox2D(benchmark::State& state)
{
    Game::StrokeGeometry::SetRestingStrokesSleep(state.range(0) != 0);
    std::unique_ptr<Playthrough> play = StartLevelWithStrokes();
    Game::StrokeGeometry::SetRestingStrokesSleep(false);
    if (!play)
    {
        state.SkipWithError("Level 1 did not start with a brush");
        return;
    }
    Engine::PhysicsManager* physics = Engine::PhysicsManager::Instance();
    const Engine::World& world = *physics->GetWorld();
    // The copy is taken as the strokes start to fall, and both worlds take the same steps from there
    // until the strokes have come to rest and well beyond: the same history, the same contacts.
    std::unique_ptr<b2World> raw = CopyWorld(*EngineWorld());
    const auto stepBoth = [&]
    {
        physics->Update();
        raw->Step(world.timeStep, world.velocityIterations, world.positionIterations);
    };
    for (int s = 0; s < SettleSteps && MovingStrokes(*play) > 0; ++s)
        stepBoth();
    for (int s = 0; s < RestSteps; ++s)
        stepBoth();
    const double awake = AwakeStrokes(*play);
    const double strokes = static_cast<double>(play->StrokeCount());
    Bench::RatioCounters ratios;
    double worst = 0.0;
    double worstWall = 0.0;
    double rawWorst = 0.0;
    double total = 0.0;
    double engineCpu = 0.0;
    double steps = 0.0;
    for (auto _ : state)
    {
        Bench::Seconds engine;
        Bench::Seconds bare;
        for (int s = 0; s < TimedSteps; ++s)
        {
            const Bench::Seconds e = Bench::Timed([physics] { physics->Update(); });
            const Bench::Seconds r =
                Bench::Timed([&] { raw->Step(world.timeStep, world.velocityIterations, world.positionIterations); });
            engine.wall += e.wall;
            engine.cpu += e.cpu;
            bare.wall += r.wall;
            bare.cpu += r.cpu;
            worst = std::max(worst, e.cpu);
            worstWall = std::max(worstWall, e.wall);
            rawWorst = std::max(rawWorst, r.cpu);
            total += e.wall;
            steps += 1.0;
        }
        ratios.Add(engine, bare);
        engineCpu += engine.cpu;
        state.SetIterationTime(engine.wall + bare.wall);
        Engine::Console::Flush();
    }
    ratios.Report(state, "engine", "raw", steps);
    state.counters["worst_over_mean"] = engineCpu > 0.0 ? worst / (engineCpu / steps) : 0.0;
    state.counters["raw_worst_over_mean"] = ratios.baseline.cpu > 0.0 ? rawWorst / (ratios.baseline.cpu / steps) : 0.0;
    state.counters["wall_worst_over_mean"] = total > 0.0 ? worstWall / (total / steps) : 0.0;
    state.counters["strokes"] = strokes;
    state.counters["awake"] = awake;
    state.counters["awake_bodies"] = AwakeBodies(*EngineWorld());
    state.counters["raw_awake_bodies"] = AwakeBodies(*raw);
    state.counters["contacts"] = EngineWorld()->GetContactCount();
    state.counters["raw_contacts"] = raw->GetContactCount();
    play.reset();
    Testing::BringUpHeadlessEngine();
    fs::current_path(StartFolder);
}
BENCHMARK(BM_Level1Physics500Strokes_RatioToRawBox2D)
    ->ArgName("resting_strokes_sleep")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
