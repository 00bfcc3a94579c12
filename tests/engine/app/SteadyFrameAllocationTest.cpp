// The frame loop allocates nothing in steady state: 300 frames of the shipped playground (falling and
// resting bodies, the running animation, particles being born and dying) without one operator new.
#include "support/AllocationCounter.h"
#include "support/AppTest.h"

#include "engine/app/Launch.h"
#include "engine/core/Console.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/window/WindowManager.h"

namespace Testing
{

using SteadyFrameAllocationTest = AppTest;

// The driver's update hook serves as a frame counter. Counting of allocations starts at its 120th
// update and stops at its 420th, so loading the scene and the first growth of containers fall
// outside the 300 measured frames.
TEST_F(SteadyFrameAllocationTest, ThreeHundredFramesOfThePlaygroundAllocateNothing)
{
#if OREMBA_COUNT_ALLOCATIONS
    int frame = 0;
    // Starts at -1 so that a run in which the counter was never stopped cannot pass for one with
    // zero allocations.
    long long counted = -1;
    Scripted::hook = [&](Scripted&)
    {
        ++frame;
        if (frame == 120)
        {
            AllocationCounter::Start();
        }
        if (frame == 420)
        {
            counted = AllocationCounter::Stop();
        }
    };
    // A logic component is updated from its construction on, attached or not: this one counts.
    Scripted driver;
    driver.SetEnabled(true);
    // The close message comes ten frames after the count ends at 420, so the run outlives the
    // measurement and shutdown is not measured.
    platform->QueueAtFrame(430, Engine::PlatformMessage::Closed());
    Engine::Scene::Instance()->RequestScene("./data/Scenes/Playground.xml");
    Run();
    ASSERT_GE(frame, 420) << "the counting component never ran";
    EXPECT_EQ(counted, 0) << "operator new called during steady frames";
#else
    GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
}

// The same while the run is recorded: the recorder's room is reserved before the first frame.
TEST(SteadyFrameRecordingAllocationTest, ThreeHundredRecordedFramesOfThePlaygroundAllocateNothing)
{
#if OREMBA_COUNT_ALLOCATIONS
    ScratchDirectory scratch;
    auto backend = std::make_unique<Engine::TestPlatform>();
    backend->QueueAtFrame(430, Engine::PlatformMessage::Closed());
    // Feeds the recorder real input throughout the measured stretch. The step of 3 is odd, so the
    // parity of the frame number alternates and with it the key state: frame 100 passes true, 103
    // false, 106 true.
    for (uint64_t frame = 100; frame < 430; frame += 3)
    {
        backend->QueueAtFrame(frame, Engine::PlatformMessage::Mouse(static_cast<int>(frame), 200));
        backend->QueueAtFrame(frame,
                              Engine::PlatformMessage::KeyStroke(frame % 2 == 0, Engine::Key::Space, false));
    }
    Engine::Console::BeginCapture();
    Engine::Application::Create();
    Engine::Launch launch(Engine::CommandLine::Parse(
        std::vector<std::string>{"--record", "steady.replay", "--scene", "./data/Scenes/Playground.xml"}));
    ASSERT_TRUE(launch.Prepare(std::move(backend)));
    Engine::WindowManager::Instance()->CreateMainWindow();
    Engine::Application* app = Engine::Application::Start(nullptr);
    int frame = 0;
    long long counted = -1;
    {
        // This scope destroys the driver while the application still exists, before Finish below.
        Scripted driver;
        driver.SetEnabled(true);
        Scripted::hook = [&](Scripted&)
        {
            ++frame;
            if (frame == 120)
            {
                AllocationCounter::Start();
            }
            if (frame == 420)
            {
                counted = AllocationCounter::Stop();
            }
        };
        app->Run();
        // The hook is static and captures this test's locals by reference, so it must be cleared
        // before they go.
        Scripted::hook = nullptr;
    }
    Engine::Application::Finish();
    EXPECT_EQ(launch.Finish(0), 0);
    // The log is read after launch.Finish and before EndCapture. The 431 frames expected in it are
    // frames 0 to 430, the last being the one that brings the close message.
    const std::string log = Engine::Console::Captured();
    Engine::Console::EndCapture();
    Engine::Platform::Install(nullptr);
    ASSERT_GE(frame, 420) << "the counting component never ran";
    EXPECT_EQ(counted, 0) << "operator new called during steady recorded frames";
    EXPECT_NE(log.find("Recorded 431 frames to steady.replay"), std::string::npos) << log;
#else
    GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
}

} // namespace Testing
