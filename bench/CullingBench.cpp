// Culling in a large space: a frame of 150,000 still sprites (scenery) spread over 600 x 560 units of
// which about 24 lie in the camera's view, against a space holding only those 24, alternately in the
// same run; and the same with 200 of the sprites not still and moving every frame (a level's bodies),
// against the same 24.
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"

#include "bench/support/BenchSystems.h"
#include "bench/support/RatioCounters.h"
#include "bench/support/SpriteSpace.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

constexpr int LargeCount = 150000;
constexpr int Columns = 400;
constexpr float Spacing = 1.5f;
constexpr float Size = 0.5f;
constexpr int MovingCount = 200;
constexpr int Frames = 10;

Engine::Vec2 GridPosition(int i)
{
    return {-300.0f + 0.3f + Spacing * static_cast<float>(i % Columns),
            -281.0f + 0.2f + Spacing * static_cast<float>(i / Columns)};
}

/// Whether a sprite at `p` has any part in the camera's 9.6 x 5.4 view around the origin.
bool InView(Engine::Vec2 p)
{
    return std::fabs(p.x) < 4.8f + Size && std::fabs(p.y) < 2.7f + Size;
}

/// A space of the sprites at `places` and a camera at the origin; scenery: nothing moves them (the
/// moving benchmark takes some back).
Engine::Space* BuildSpace(const char* name, const std::vector<Engine::Vec2>& places)
{
    return Bench::BuildSpriteSpace(name, places, Size, {0.6f, 0.8f, 1.0f, 1.0f}, true);
}

Engine::Space* LargeSpace()
{
    static Engine::Space* space = []
    {
        std::vector<Engine::Vec2> places;
        for (int i = 0; i < LargeCount; ++i)
            places.push_back(GridPosition(i));
        return BuildSpace("Large", places);
    }();
    return space;
}

Engine::Space* InViewSpace()
{
    static Engine::Space* space = []
    {
        std::vector<Engine::Vec2> places;
        for (int i = 0; i < LargeCount; ++i)
            if (InView(GridPosition(i)))
                places.push_back(GridPosition(i));
        return BuildSpace("InView", places);
    }();
    return space;
}

/// The transforms of `count` sprites of the large space spread over it (none near the view).
std::vector<Engine::TransformComp*> MovingTransforms(Engine::Space* space, int count)
{
    std::vector<Engine::TransformComp*> all;
    for (Engine::RenderComp* component : space->renderComponents)
        if (component->transform && !InView({component->transform->local.translateX,
                                             component->transform->local.translateY}))
            all.push_back(component->transform);
    std::vector<Engine::TransformComp*> some;
    for (int i = 0; i < count; ++i)
        some.push_back(all[static_cast<size_t>(i) * all.size() / static_cast<size_t>(count)]);
    // Bodies, which move every step: not still.
    for (Engine::TransformComp* transform : some)
        transform->SetStill(false);
    return some;
}

/// Draws `Frames` frames with only `space` in the scene, calling `beforeFrame()` before each.
template <class Before> Bench::Seconds DrawFrames(Engine::Space* space, Before&& beforeFrame)
{
    Engine::Scene::Instance()->AddSpace(space);
    Engine::GraphicsManager* graphics = Engine::GraphicsManager::Instance();
    glFinish();
    const Bench::Seconds seconds = Bench::Timed(
        [&]
        {
            for (int f = 0; f < Frames; ++f)
            {
                beforeFrame();
                graphics->Update();
                glFinish();
            }
        });
    Engine::Scene::Instance()->RemoveSpace(space);
    return seconds;
}

void Nothing() {}

/// "ratio": the median over the iterations of the large space's wall time over the 24 sprites'
/// alone; "cpu_ratio" the same for this thread's processor time; "in_view" the sprites drawn.
void BM_Frame150000SpritesAbout24InView_RatioToThoseAlone(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The spaces are indexed once, before the measurement.
    DrawFrames(LargeSpace(), Nothing);
    DrawFrames(InViewSpace(), Nothing);
    Bench::RatioCounters ratios;
    size_t drawn = 0;
    for (auto _ : state)
    {
        const Bench::Seconds large = DrawFrames(LargeSpace(), Nothing);
        drawn = Engine::GraphicsManager::Instance()->Batch().Instances();
        const Bench::Seconds alone = DrawFrames(InViewSpace(), Nothing);
        ratios.Add(large, alone);
        state.SetIterationTime(large.wall + alone.wall);
    }
    ratios.Report(state, "large", "alone", static_cast<double>(state.iterations()) * Frames);
    state.counters["in_view"] = static_cast<double>(drawn);
}
BENCHMARK(BM_Frame150000SpritesAbout24InView_RatioToThoseAlone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

/// The same with 200 sprites far from the view moved a little before every frame.
void BM_Frame150000Sprites200Moving_RatioToThe24InViewAlone(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    static const std::vector<Engine::TransformComp*> moving = MovingTransforms(LargeSpace(), MovingCount);
    float phase = 0.0f;
    const auto move = [&]
    {
        phase += 0.01f;
        for (Engine::TransformComp* t : moving)
            t->local.rotation = phase;
    };
    DrawFrames(LargeSpace(), move);
    DrawFrames(InViewSpace(), Nothing);
    Bench::RatioCounters ratios;
    for (auto _ : state)
    {
        const Bench::Seconds large = DrawFrames(LargeSpace(), move);
        const Bench::Seconds alone = DrawFrames(InViewSpace(), Nothing);
        ratios.Add(large, alone);
        state.SetIterationTime(large.wall + alone.wall);
    }
    ratios.Report(state, "large", "alone", static_cast<double>(state.iterations()) * Frames);
}
BENCHMARK(BM_Frame150000Sprites200Moving_RatioToThe24InViewAlone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

} // namespace
