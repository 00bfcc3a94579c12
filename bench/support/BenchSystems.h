#pragma once
#include "engine/core/Console.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/resources/ResourceManager.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"

#include "support/HeadlessEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

/// The systems the benchmarks of this executable bring up, each once per process whichever benchmark
/// asks first, and the small steps they all take around a measurement.
namespace Bench
{

/// The headless engine and the physics world.
inline void StartPhysics()
{
    Testing::StartHeadlessEngine();
    if (!Engine::PhysicsManager::Instance()->GetWorld())
        Engine::PhysicsManager::Instance()->Initialize();
}

/// The systems a frame needs, over the test backend with a real context; false without a display.
inline bool StartGraphics()
{
    Testing::StartHeadlessEngine();
    if (!Engine::GraphicsManager::Exists() || !Engine::GraphicsManager::Instance()->hasContext)
    {
        Engine::Platform::Install(
            std::make_unique<Engine::TestPlatform>(Engine::TestPlatform::Graphics::OpenGL));
        Engine::WindowManager::Instance()->CreateMainWindow();
        Engine::WindowManager::Instance()->Initialize();
        Engine::ResourceManager::Instance()->Initialize();
        Engine::InputManager::Instance()->Initialize();
        Engine::FrameRateController::Instance()->Initialize();
        Engine::GraphicsManager::Instance()->Initialize();
    }
    return Engine::GraphicsManager::Instance()->hasContext;
}

/// Destroys every space of the scene and the objects they held.
inline void ClearScene()
{
    Engine::Scene* scene = Engine::Scene::Instance();
    while (!scene->spaces.empty())
        scene->spaces.back()->Destroy();
    Engine::Factory::Instance()->Update();
    Engine::Console::Flush();
}

/// Wall seconds from `start` until now.
inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Runs `subject` and `baseline` (each returning the seconds it measured) alternately in every
/// iteration; reports "<subjectName>_ms" and "<baselineName>_ms" a run and "ratio", total subject time
/// over total baseline time.
template <class Subject, class Baseline>
void AlternateRatio(benchmark::State& state, const std::string& subjectName, Subject&& subject,
                    const std::string& baselineName, Baseline&& baseline)
{
    double subjectSeconds = 0.0;
    double baselineSeconds = 0.0;
    for (auto _ : state)
    {
        const double s = subject();
        const double b = baseline();
        subjectSeconds += s;
        baselineSeconds += b;
        state.SetIterationTime(s + b);
    }
    state.counters[subjectName + "_ms"] = 1000.0 * subjectSeconds / static_cast<double>(state.iterations());
    state.counters[baselineName + "_ms"] = 1000.0 * baselineSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = subjectSeconds / baselineSeconds;
}

} // namespace Bench
