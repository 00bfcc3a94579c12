// Whole frames of Level 1 (logic, physics, drawing through the real GL path, audio) played through the
// application with the character standing still at the start, with 200 rigid strokes left behind
// against the same game with none, alternately: once with the strokes piled up in view and at rest,
// once spread along the whole level so that most lie out of view. Needs a display (Xvfb).
#include "bench/support/GroundProbe.h"
#include "bench/support/RatioCounters.h"
#include "engine/core/Console.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/DestroyLine.h"
#include "game/drawing/IBrush.h"

#include "support/HeadlessEngine.h"
#include "support/Playthrough.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Engine::Vec2;
using Testing::Playthrough;

/// Where the benchmark started (the repository root with ./data): other cases move elsewhere.
const fs::path StartFolder = fs::current_path();

constexpr int StrokeCount = 200;
constexpr int TimedFrames = 120;
constexpr int Rounds = 5;

/// Strokes counted by what their bodies do: still taking part in the world's steps, still moving.
struct StrokeBodies
{
    int awake = 0;
    int moving = 0;
};

StrokeBodies CountStrokeBodies(const Playthrough& play)
{
    StrokeBodies count;
    const Game::BrushManager* manager = play.Brushes();
    if (!manager)
        return count;
    for (Engine::GameObject* stroke : manager->strokes)
    {
        const auto* rigidbody = stroke->GetComponent<Engine::Rigidbody>();
        const b2Body* body = rigidbody ? rigidbody->body : nullptr;
        if (!body)
            continue;
        count.awake += body->IsAwake() ? 1 : 0;
        count.moving +=
            body->GetLinearVelocity().Length() > 0.05f || std::abs(body->GetAngularVelocity()) > 0.05f;
    }
    return count;
}

/// Level 1 started with the real drawing path, run until the character takes control and rests.
std::unique_ptr<Playthrough> StartLevel()
{
    fs::current_path(StartFolder);
    Engine::Console::SetEcho(false);
    auto play = std::make_unique<Playthrough>("./data/Scenes/Level1.xml", Playthrough::Graphics::OpenGL);
    if (!Engine::GraphicsManager::Instance()->hasContext ||
        !play->RunUntil([&] { return !play->Scripted(); }, 1500))
        return nullptr;
    play->Frames(60);
    return play;
}

/// 200 short lines drawn with the mouse above the start, row by row; they fall into a pile.
void DrawPile(Playthrough& play)
{
    for (int i = 0; i < StrokeCount; ++i)
    {
        const float x = -76.5f + 0.35f * static_cast<float>(i % 20);
        const float y = 1.2f + 0.5f * static_cast<float>(i / 20);
        play.Stroke({{x, y}, {x + 0.3f, y + 0.05f}}, 0.15f);
    }
}

/// 200 short lines left on the ground evenly along the level's width, as if drawn on the way: made
/// through the brush as a finished stroke is, without the mouse (most places are out of view).
void DrawSpread(Playthrough& play)
{
    Game::BrushManager* manager = play.Brushes();
    b2World* world = Engine::PhysicsManager::Instance()->GetWorld()->GetB2World();
    const b2AABB extent = Bench::StaticExtent(*world);
    // The triggers that erase strokes touching them are stepped over.
    std::vector<b2AABB> erasers;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        if (Engine::GameObject* object = Engine::PhysicsLink::BodyObject(body);
            object && object->GetComponent<Game::DestroyLine>())
            for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
                erasers.push_back(fixture->GetAABB(0));
    const float step = (extent.upperBound.x - extent.lowerBound.x) / static_cast<float>(StrokeCount);
    for (int i = 0; i < StrokeCount; ++i)
    {
        float x = extent.lowerBound.x + step * (static_cast<float>(i) + 0.5f);
        for (const b2AABB& eraser : erasers)
            if (x > eraser.lowerBound.x - 0.5f && x < eraser.upperBound.x + 0.5f)
                x = eraser.upperBound.x + 0.5f;
        const Bench::GroundBelow below = Bench::FindGround(*world, extent, x);
        const float y = below.ground.y + 0.3f;
        manager->anchorBody = nullptr;
        manager->StartStroke({x, y});
        manager->CurrentBrush()->points.push_back({x + 0.15f, y});
        manager->EndStroke({x + 0.3f, y});
    }
}

/// Runs frames until every stroke has come to rest (at most 20 seconds of play), then a second and a
/// half more: the time Box2D gives a resting body before it stops stepping it.
void Settle(Playthrough& play)
{
    play.RunUntil([&] { return CountStrokeBodies(play).moving == 0; }, 1200);
    play.Frames(90);
}

Bench::Seconds TimeFrames(Playthrough& play)
{
    return Bench::Timed([&] { play.Frames(TimedFrames); });
}

/// The whole game, started for the case and shut down again after it; the cases of the other files
/// find the headless engine and the working folder as they left them.
class GameForOneCase
{
  public:
    GameForOneCase() : folder(fs::current_path()), play(StartLevel()) {}
    ~GameForOneCase()
    {
        play.reset();
        Testing::BringUpHeadlessEngine();
        fs::current_path(folder);
    }
    GameForOneCase(const GameForOneCase&) = delete;
    GameForOneCase& operator=(const GameForOneCase&) = delete;

    const fs::path folder;
    std::unique_ptr<Playthrough> play;
};

/// One way of leaving the strokes behind, measured against none, with what the strokes did.
struct StrokeCase
{
    StrokeCase(const char* name, void (*draw)(Playthrough&)) : name(name), draw(draw) {}

    const char* name;
    void (*draw)(Playthrough&);
    Bench::RatioCounters ratios;
    double awake = 0.0;
    double moving = 0.0;
    double leftOut = 0.0;
    double strokes = 0.0;

    /// Strokes made and brought to rest (untimed), frames timed with them, every stroke erased,
    /// frames timed without; returns the wall seconds timed.
    double Round(benchmark::State& state, Playthrough& play)
    {
        state.PauseTiming();
        draw(play);
        Settle(play);
        const StrokeBodies bodies = CountStrokeBodies(play);
        awake += bodies.awake;
        moving += bodies.moving;
        strokes += static_cast<double>(play.StrokeCount());
        state.ResumeTiming();
        const Bench::Seconds with = TimeFrames(play);
        leftOut += static_cast<double>(Engine::GraphicsManager::Instance()->UnseenLeftOut());
        state.PauseTiming();
        play.Brushes()->EraseAll();
        play.Frames(30);
        state.ResumeTiming();
        const Bench::Seconds without = TimeFrames(play);
        ratios.Add(with, without);
        return with.wall + without.wall;
    }

    void Report(benchmark::State& state)
    {
        const double n = static_cast<double>(state.iterations());
        const std::string prefix = std::string(name) + "_";
        ratios.Report(state, "strokes", "none", n * TimedFrames, prefix);
        state.counters[prefix + "strokes"] = strokes / n;
        state.counters[prefix + "awake"] = awake / n;
        state.counters[prefix + "moving"] = moving / n;
        state.counters[prefix + "left_out"] = leftOut / n;
        // A few may land where the level takes them (a hazard, a falling piece): "strokes" tells.
        if (strokes / n < 0.95 * StrokeCount)
            state.SkipWithError("fewer than 190 strokes were left");
    }
};

/// Each iteration plays both cases in turn in one game (the application is started once per
/// process run of this case: its systems are singletons). Counters per case ("in_view_", "along_"):
/// "ratio" the median over the rounds of the wall time of 120 frames with the strokes over the same
/// without, "cpu_ratio" the ratio of this thread's processor time, "strokes_ms" and "none_ms" the
/// frame times; "awake" and "moving" the strokes still stepped by the world and still moving when
/// timing began; "left_out" the draws left out unseen in the last frame with strokes.
void BM_Level1Frame200Strokes_RatioToNone(benchmark::State& state)
{
    GameForOneCase game;
    Playthrough* play = game.play.get();
    if (!play || !play->Brushes() || !play->Brushes()->CurrentBrush())
    {
        state.SkipWithError("Level 1 did not start with a brush and a drawing context");
        return;
    }
    StrokeCase cases[] = {{"in_view", DrawPile}, {"along", DrawSpread}};
    for (auto _ : state)
    {
        double seconds = 0.0;
        for (StrokeCase& c : cases)
            seconds += c.Round(state, *play);
        state.SetIterationTime(seconds);
    }
    for (StrokeCase& c : cases)
        c.Report(state);
}
BENCHMARK(BM_Level1Frame200Strokes_RatioToNone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Rounds);

} // namespace
