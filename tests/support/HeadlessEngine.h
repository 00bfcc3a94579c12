#pragma once
#include "engine/core/Console.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"

#include <memory>

namespace Testing
{

/// Brings up, once per process, what reading scenes needs: the headless test backend and the factory,
/// scene and logic systems, with the console kept quiet (fuzzers and benchmarks).
inline void StartHeadlessEngine()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    Engine::Console::SetEcho(false);
    Engine::Platform::Install(std::make_unique<Engine::TestPlatform>());
    Engine::Factory::Instance()->Initialize();
    Engine::Scene::Instance()->Initialize();
    Engine::LogicManager::Instance()->Initialize();
}

} // namespace Testing
