#include "support/AppTest.h"

#include "engine/core/Console.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/core/KeyCodes.h"

#include <vector>

using namespace Engine;

namespace Testing
{

using FrameRateControllerTest = AppTest;

TEST_F(FrameRateControllerTest, ShortFramesAreStretchedLongOnesAreNot)
{
    FrameRateController* frames = FrameRateController::Instance();
    frames->Reset();
    for (double work : {0.005, 0.010, 0.020, 0.030})
    {
        frames->StartFrame();
        platform->Advance(work);
        frames->EndFrame();
        if (work < 1.0 / 60.0)
        {
            EXPECT_GE(frames->frameTime, 1.0 / 60.0);
            EXPECT_NEAR(frames->frameTime, 1.0 / 60.0, 1e-9);
        }
        else
        {
            EXPECT_DOUBLE_EQ(frames->frameTime, work) << "no waiting after a long frame";
            EXPECT_LT(frames->fps, 60.0);
        }
    }
    EXPECT_EQ(frames->frameCount, 4u);
    EXPECT_NEAR(frames->averageFrameTime, (2.0 / 60.0 + 0.020 + 0.030) / 4.0, 1e-9);
    EXPECT_NEAR(frames->totalTime, 2.0 / 60.0 + 0.050, 1e-9);
}

TEST_F(FrameRateControllerTest, TheFKeyReportsTheRemainingTimeOnlyInTheFrameItWentDown)
{
    FrameRateController* frames = FrameRateController::Instance();
    InputManager* input = InputManager::Instance();
    Console::BeginCapture();
    input->keys[Key::Letter('F')] = InputManager::Triggered;
    frames->StartFrame();
    platform->Advance(0.004);
    frames->EndFrame();
    const std::string triggered = Console::Captured();
    input->keys[Key::Letter('F')] = InputManager::Held;
    frames->StartFrame();
    frames->EndFrame();
    const std::string held = Console::EndCapture().substr(triggered.size());
    EXPECT_NE(triggered.find("FrameTime soberan 0.0126"), std::string::npos) << triggered;
    EXPECT_EQ(held.find("FrameTime soberan"), std::string::npos);
}

TEST_F(FrameRateControllerTest, VsyncTakesAdaptiveFirstAndOnlyDisplaysThatRefreshAtTheStepRate)
{
    const struct
    {
        const char* name;
        int hertz;
        bool adaptive;
        bool plain;
        bool wanted;
        int interval;
        const char* line;
    } cases[] = {
        {"adaptive at 60 Hz", 60, true, true, true, -1, "Vsync: adaptive, every refresh of 60 Hz"},
        {"plain when adaptive is refused", 60, false, true, true, 1, "Vsync: on, every refresh of 60 Hz"},
        {"59 Hz counts as 60", 59, true, true, true, -1, "Vsync: adaptive, every refresh of 59 Hz"},
        {"every second refresh at 120 Hz", 120, false, true, true, 2,
         "Vsync: on, every 2 refreshes of 120 Hz"},
        {"144 Hz cannot pace 60 steps", 144, true, true, true, 0,
         "Vsync: not used (the display refreshes at 144 Hz), frames paced by the clock"},
        {"unknown rate", 0, true, true, true, 0,
         "Vsync: not used (the display refreshes at an unknown rate), frames paced by the clock"},
        {"refused", 60, false, false, true, 0, "Vsync: refused by the driver, frames paced by the clock"},
        {"off by the setting", 60, true, true, false, 0, "Vsync: off, frames paced by the clock"},
    };
    FrameRateController* frames = FrameRateController::Instance();
    for (const auto& test : cases)
    {
        platform->SetDisplay(test.hertz, test.adaptive, test.plain);
        Console::BeginCapture();
        frames->SetVsync(test.wanted);
        const std::string log = Console::EndCapture();
        EXPECT_EQ(platform->SwapInterval(), test.interval) << test.name;
        EXPECT_EQ(frames->swapInterval, test.interval) << test.name;
        EXPECT_EQ(frames->displayPaced, test.interval != 0) << test.name;
        EXPECT_EQ(frames->vsyncWanted, test.wanted) << test.name;
        EXPECT_EQ(log, std::string(test.line) + "\n") << test.name;
    }
}

TEST_F(FrameRateControllerTest, ADisplayPacedFrameIsNotWaitedForUnlessTheSwapDidNotHoldIt)
{
    FrameRateController* frames = FrameRateController::Instance();
    platform->SetDisplay(60, true, true);
    frames->SetVsync(true);
    ASSERT_TRUE(frames->displayPaced);
    frames->Reset();
    // Held by the swap: a frame a little short of 1/60 s ends as it is (waiting would miss the refresh).
    frames->StartFrame();
    platform->Advance(0.0160);
    frames->EndFrame();
    EXPECT_DOUBLE_EQ(frames->frameTime, 0.0160);
    // Far too short: the swap did not wait, so the clock paces this one.
    frames->StartFrame();
    platform->Advance(0.002);
    frames->EndFrame();
    EXPECT_NEAR(frames->frameTime, 1.0 / 60.0, 1e-9);

    frames->SetVsync(false);
    frames->StartFrame();
    platform->Advance(0.0160);
    frames->EndFrame();
    EXPECT_NEAR(frames->frameTime, 1.0 / 60.0, 1e-9) << "with vsync off the clock paces every frame";
}

TEST_F(FrameRateControllerTest, TheFirstFrameAppliesTheWantedVsyncOnce)
{
    FrameRateController* frames = FrameRateController::Instance();
    frames->Initialize();
    platform->SetDisplay(60, true, true);
    Console::BeginCapture();
    frames->StartFrame();
    frames->EndFrame();
    frames->StartFrame();
    frames->EndFrame();
    const std::string log = Console::EndCapture();
    EXPECT_EQ(platform->SwapInterval(), -1);
    EXPECT_EQ(log, "Vsync: adaptive, every refresh of 60 Hz\n");
}

} // namespace Testing

namespace Testing
{

TEST_F(FrameRateControllerTest, EachFrameTakesTheStepsItsRealTimeNeedsAtMostFourTheRestCarried)
{
    FrameRateController* frames = FrameRateController::Instance();
    const struct
    {
        const char* name;
        std::vector<double> gaps; // real time from one frame start to the next
        std::vector<int> steps;   // steps of the frames after the first
    } cases[] = {
        {"60 a second", {1.0 / 60, 1.0 / 60, 1.0 / 60}, {1, 1, 1}},
        {"30 a second", {1.0 / 30, 1.0 / 30}, {2, 2}},
        {"144 a second", {1.0 / 144, 1.0 / 144, 1.0 / 144, 1.0 / 144, 1.0 / 144}, {0, 0, 1, 0, 1}},
        {"a display a little slow or fast", {0.01668, 0.01665, 0.01670}, {1, 1, 1}},
        {"a slow frame carries its rest", {0.025, 0.025, 0.025}, {1, 2, 1}},
        {"a stall takes four steps, not more", {0.5, 1.0 / 60}, {4, 1}},
    };
    for (const auto& c : cases)
    {
        frames->Reset();
        EXPECT_EQ(frames->StartFrame(), 1) << c.name << ": the first frame after a reset takes one step";
        for (size_t i = 0; i < c.gaps.size(); ++i)
        {
            platform->Advance(c.gaps[i]);
            EXPECT_EQ(frames->StartFrame(), c.steps[i]) << c.name << ", frame " << i + 1;
        }
    }
}

TEST_F(FrameRateControllerTest, TheSimulationClockMovesByStepsAndTheGameSpeedScalesTheRealTime)
{
    FrameRateController* frames = FrameRateController::Instance();
    frames->Reset();
    frames->gameSpeed = 0.6;
    int steps = frames->StartFrame();
    for (int i = 0; i < 99; ++i)
    {
        platform->Advance(1.0 / 60.0);
        steps += frames->StartFrame();
    }
    EXPECT_EQ(steps, 1 + 59) << "99 frames of 1/60 s at 60 % are 59.4 steps";
    frames->BeginStep();
    EXPECT_EQ(frames->stepTime, 0.0) << "the game's first step starts the clock";
    const double before = frames->SimulationSeconds();
    frames->BeginStep();
    frames->BeginStep();
    EXPECT_NEAR(frames->SimulationSeconds() - before, 2.0 / 60.0, 1e-12);
    EXPECT_DOUBLE_EQ(frames->stepTime, FrameRateController::StepTime);
    frames->steps = 3;
    frames->EndSteps();
    EXPECT_DOUBLE_EQ(frames->stepTime, 3.0 * FrameRateController::StepTime) << "drawing covers the frame's steps";
    frames->gameSpeed = 1.0;
}

} // namespace Testing
