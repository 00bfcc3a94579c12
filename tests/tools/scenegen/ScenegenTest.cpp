// The committed playground scene is the scene generator's output, and it plays: loaded by the game,
// its crates and disc fall and come to rest on the ground without a single complaint on the console.
#include "support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/WindowManager.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifndef SCENEGEN_EXECUTABLE
#error "SCENEGEN_EXECUTABLE must name the scenegen program (set by tools/scenegen/CMakeLists.txt)"
#endif

namespace Testing
{

TEST(ScenegenTest, TheCommittedIntroIsTheGeneratorsOutput)
{
    ScratchDirectory scratch;
    const std::string command = std::string(SCENEGEN_EXECUTABLE) + " ./generated.xml > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ScratchDirectory::Read("./generated.xml"), ScratchDirectory::Read("./data/Scenes/Intro.xml"))
        << "data/Scenes/Intro.xml differs from what tools/scenegen writes: regenerate it with make assets";
}

TEST(ScenegenTest, TheIntroLoadsCleanlyAndItsBodiesComeToRest)
{
    ScratchDirectory scratch;
    auto backend = std::make_unique<Engine::TestPlatform>();
    Engine::TestPlatform* platform = backend.get();
    Engine::Platform::Install(std::move(backend));
    Engine::Console::BeginCapture();
    Engine::WindowManager::Instance()->CreateMainWindow();
    Engine::Application* app = Engine::Application::Instance();
    app->Initialize();
    platform->QueueAtFrame(300, Engine::PlatformMessage::Closed());
    app->Run();

    Engine::Space* space = Engine::Scene::Instance()->FindSpace("Space_1");
    ASSERT_NE(space, nullptr);
    int crates = 0;
    for (Engine::GameObject* object : space->children)
    {
        if (object->name != "Crate" && object->name != "Disc")
            continue;
        ++crates;
        auto* body = object->GetComponent<Engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        const float y = object->GetComponent<Engine::TransformComp>()->local.translateY;
        EXPECT_GT(y, -2.0f) << object->name << " fell through the ground";
        EXPECT_LT(y, -0.5f) << object->name << " never landed";
    }
    EXPECT_EQ(crates, 7);
    const std::string log = Engine::Console::Captured();
    for (const char* complaint : {"skipped", "Invalid value", "cannot", "Failed to load", "not created"})
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << " in the console:\n" << log;
    EXPECT_TRUE(platform->MessageBoxes().empty());

    app->state = Engine::Application::ShuttingDown;
    app->ShutdownSystems();
    Engine::Application::Destroy();
    Engine::Console::EndCapture();
    Engine::Platform::Install(nullptr);
}

} // namespace Testing
