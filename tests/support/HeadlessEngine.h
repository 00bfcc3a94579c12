#pragma once
#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"

#include <memory>

namespace Testing
{

/// What reading scenes needs: the headless test backend and the factory, scene and logic systems, with
/// the console kept quiet (all the systems are made, as the application makes them). Also brings them
/// back after a whole game ran and deleted them.
inline void BringUpHeadlessEngine()
{
    Engine::Console::SetEcho(false);
    Engine::Platform::Install(std::make_unique<Engine::TestPlatform>());
    if (!Engine::Application::Exists())
        Engine::Application::Create();
    Engine::Factory::Instance()->Initialize();
    Engine::Scene::Instance()->Initialize();
    Engine::LogicManager::Instance()->Initialize();
}

/// Brings up the headless engine once per process (fuzzers and benchmarks).
inline void StartHeadlessEngine()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    BringUpHeadlessEngine();
}

} // namespace Testing
