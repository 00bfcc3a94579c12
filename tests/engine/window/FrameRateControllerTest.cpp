/*
 * Checks frame pacing, the choice of vsync mode, the split of real time into fixed simulation
 * steps and the blending of drawing between steps, on one shared controller driven by the test
 * platform's clock. StartFrame measures the time since the previous start and returns the steps to
 * run, while EndFrame fills up a frame that ended too early. Advancing the platform plays the part
 * of work or of a blocking swap, so times can be compared almost exactly. Settings such as
 * gameSpeed and interpolate stay on the shared instance, so tests that change them put them back.
 */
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

// Without display pacing EndFrame waits until 1/60 s has passed since StartFrame. Work of 5 and 10
// ms therefore ends at 16.67 ms, while 20 and 30 ms are already over the limit and keep their own
// length.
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
    // The two short frames count with their stretched length, not with their work: (16.67 + 16.67
    // + 20 + 30) / 4 is about 20.83 ms.
    EXPECT_NEAR(frames->averageFrameTime, (2.0 / 60.0 + 0.020 + 0.030) / 4.0, 1e-9);
    EXPECT_NEAR(frames->totalTime, 2.0 / 60.0 + 0.050, 1e-9);
}

// The key state is written straight into the input table and InputManager is not updated here, so
// it stays as set until the test overwrites it.
TEST_F(FrameRateControllerTest, TheFKeyReportsTheRemainingTimeOnlyInTheFrameItWentDown)
{
    FrameRateController* frames = FrameRateController::Instance();
    InputManager* input = InputManager::Instance();
    Console::BeginCapture();
    input->keys[Key::Letter('F')] = InputManager::Triggered;
    frames->StartFrame();
    platform->Advance(0.004);
    frames->EndFrame();
    // Captured reads the log without ending the capture. The later EndCapture returns the text of
    // both frames, and cutting off the length of this first part leaves what the second frame
    // wrote.
    const std::string triggered = Console::Captured();
    input->keys[Key::Letter('F')] = InputManager::Held;
    frames->StartFrame();
    frames->EndFrame();
    const std::string held = Console::EndCapture().substr(triggered.size());
    // The remaining time is 1/60 - 0.004 = 0.012667 s. Searching for the leading digits leaves the
    // number of printed decimals open.
    EXPECT_NE(triggered.find("FrameTime soberan 0.0126"), std::string::npos) << triggered;
    EXPECT_EQ(held.find("FrameTime soberan"), std::string::npos);
}

TEST_F(FrameRateControllerTest, VsyncTakesAdaptiveFirstAtTheStepRateOrFasterDisplaysEveryRefresh)
{
    // Each row gives the display's rate, which swap modes the driver accepts, the setting, and the
    // expected outcome. An interval of -1 is adaptive sync, 1 waits for every refresh, 2 for every
    // second one, and 0 leaves pacing to the clock.
    const struct
    {
        const char* name;
        int hertz;
        bool adaptive;
        bool plain;
        bool wanted;
        int interval;
        const char* line;
        // Rows that leave this last member out test the blended case. Without blending the refresh
        // rate has to fit the 60 steps: 120 / 60 = 2 gives interval 2, but 144 / 60 = 2.4 is no
        // whole number, so the clock paces instead.
        bool interpolate = true;
    } cases[] = {
        {"adaptive at 60 Hz", 60, true, true, true, -1, "Vsync: adaptive, every refresh of 60 Hz"},
        {"plain when adaptive is refused", 60, false, true, true, 1, "Vsync: on, every refresh of 60 Hz"},
        {"59 Hz counts as 60", 59, true, true, true, -1, "Vsync: adaptive, every refresh of 59 Hz"},
        {"every refresh at 120 Hz, between steps", 120, false, true, true, 1,
         "Vsync: on, every refresh of 120 Hz, drawn between steps"},
        {"every refresh at 144 Hz, between steps", 144, true, true, true, -1,
         "Vsync: adaptive, every refresh of 144 Hz, drawn between steps"},
        {"every refresh at 75 Hz, between steps", 75, true, true, true, -1,
         "Vsync: adaptive, every refresh of 75 Hz, drawn between steps"},
        {"61 Hz counts as 60", 61, true, true, true, -1, "Vsync: adaptive, every refresh of 61 Hz"},
        {"a faster display refused", 144, false, false, true, 0,
         "Vsync: refused by the driver, frames paced by the clock"},
        {"a faster display, off by the setting", 144, true, true, false, 0, "Vsync: off, frames paced by the clock"},
        {"unblended, every second refresh at 120 Hz", 120, false, true, true, 2,
         "Vsync: on, every 2 refreshes of 120 Hz", false},
        {"unblended, 144 Hz cannot pace 60 steps", 144, true, true, true, 0,
         "Vsync: not used (the display refreshes at 144 Hz), frames paced by the clock", false},
        {"unknown rate", 0, true, true, true, 0,
         "Vsync: not used (the display refreshes at an unknown rate), frames paced by the clock"},
        {"refused", 60, false, false, true, 0, "Vsync: refused by the driver, frames paced by the clock"},
        {"off by the setting", 60, true, true, false, 0, "Vsync: off, frames paced by the clock"},
    };
    FrameRateController* frames = FrameRateController::Instance();
    for (const auto& test : cases)
    {
        platform->SetDisplay(test.hertz, test.adaptive, test.plain);
        // Has to be set before SetVsync, because the chosen interval depends on it: 120 Hz gives 1
        // with blending and 2 without.
        frames->interpolate = test.interpolate;
        Console::BeginCapture();
        frames->SetVsync(test.wanted);
        const std::string log = Console::EndCapture();
        EXPECT_EQ(platform->SwapInterval(), test.interval) << test.name;
        EXPECT_EQ(frames->swapInterval, test.interval) << test.name;
        EXPECT_EQ(frames->displayPaced, test.interval != 0) << test.name;
        EXPECT_EQ(frames->vsyncWanted, test.wanted) << test.name;
        // Comparing the whole log also proves that one call writes exactly one line.
        EXPECT_EQ(log, std::string(test.line) + "\n") << test.name;
        // Rates up to 61 Hz count as the step rate and need no drawing between steps, so the flag
        // stays off there even when the swap paces the frames.
        EXPECT_EQ(frames->drawsEveryRefresh, test.hertz > 61 && test.interval != 0 && test.interpolate) << test.name;
    }
    frames->interpolate = true;
}

// The shortest allowed frame follows the display once it draws every refresh: 1/144 s (6.94 ms)
// instead of 1/60 s (16.67 ms). The three frames show a swap that held, a swap that returned after
// 1 ms, and the return to 1/60 s when vsync goes off.
TEST_F(FrameRateControllerTest, AFasterDisplayIsDrawnAtEveryRefreshAndPacedAtItsRateWhenTheSwapDoesNotHold)
{
    FrameRateController* frames = FrameRateController::Instance();
    platform->SetDisplay(144, true, true);
    frames->SetVsync(true);
    ASSERT_TRUE(frames->drawsEveryRefresh);
    frames->Reset();
    // Held by the swap at 144 Hz: no wait brings it up to 1/60 s.
    frames->StartFrame();
    platform->Advance(1.0 / 144.0);
    frames->EndFrame();
    EXPECT_DOUBLE_EQ(frames->frameTime, 1.0 / 144.0);
    // The swap did not wait: the clock paces it at the display's rate, not the steps'.
    frames->StartFrame();
    platform->Advance(0.001);
    frames->EndFrame();
    EXPECT_NEAR(frames->frameTime, 1.0 / 144.0, 1e-9);
    // Vsync off again: back to the steps' rate.
    frames->SetVsync(false);
    EXPECT_FALSE(frames->drawsEveryRefresh);
    frames->StartFrame();
    platform->Advance(1.0 / 144.0);
    frames->EndFrame();
    EXPECT_NEAR(frames->frameTime, 1.0 / 60.0, 1e-9);
}

// With display pacing a frame slightly under the refresh time is accepted, since the swap has
// already waited. The same 16.0 ms is kept with vsync on and stretched to 16.67 ms with it off; 2
// ms is stretched in both modes.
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

// Initialize only leaves the wanted vsync pending, and the first StartFrame applies it. That is
// why the display can still be set up after Initialize, and why the second frame adds nothing to
// the log.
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

// Time that does not fill a step is carried to the next frame. At 144 Hz a gap is 0.417 steps, so
// the sum runs 0.417, 0.833, 1.25 (one step, 0.25 left), 0.667, 1.083 (one step). Gaps of 25 ms
// are 1.5 steps each and give 1, 2, 1.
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

// Covers two separate things: how gameSpeed changes the number of steps per real second, and how
// the step clock moves. The length of a step does not depend on the speed, only how often steps
// come.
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
    // Taken after the first BeginStep, which moves the clock by nothing, so the difference below
    // covers exactly the two following steps.
    const double before = frames->SimulationSeconds();
    frames->BeginStep();
    frames->BeginStep();
    EXPECT_NEAR(frames->SimulationSeconds() - before, 2.0 / 60.0, 1e-12);
    EXPECT_DOUBLE_EQ(frames->stepTime, FrameRateController::StepTime);
    // The step count is set by hand, so EndSteps can be checked without playing a frame that
    // really takes three steps.
    frames->steps = 3;
    frames->EndSteps();
    EXPECT_DOUBLE_EQ(frames->stepTime, 3.0 * FrameRateController::StepTime) << "drawing covers the frame's steps";
    frames->gameSpeed = 1.0;
}

// An alpha of 1 draws the last step unblended. The comparison is exact on purpose: at rates that
// fit the steps even a tiny deviation would blend two states and make the picture lag. Uneven gaps
// and a stall must not disturb this.
TEST_F(FrameRateControllerTest, AtOneStepAFrameTheLastStepIsDrawnAsItIs)
{
    FrameRateController* frames = FrameRateController::Instance();
    const struct
    {
        const char* name;
        std::vector<double> gaps;
    } cases[] = {
        {"60 a second", std::vector<double>(30, 1.0 / 60)},
        {"30 a second", std::vector<double>(30, 1.0 / 30)},
        {"a display a little slow or fast", {0.01668, 0.01665, 0.01670, 0.01666, 0.03334}},
        {"a stall", {0.5, 1.0 / 60, 1.0 / 60}},
    };
    for (const auto& c : cases)
    {
        frames->Reset();
        frames->StartFrame();
        EXPECT_EQ(frames->DrawAlpha(), 1.0) << c.name << ", first frame";
        for (size_t i = 0; i < c.gaps.size(); ++i)
        {
            platform->Advance(c.gaps[i]);
            frames->StartFrame();
            EXPECT_EQ(frames->DrawAlpha(), 1.0) << c.name << ", frame " << i + 1;
        }
    }
}

// Follows the drawn moment over 300 frames at rates that do not match the steps, including 50 Hz,
// where a frame is 1.2 steps long. The moment must never run backwards and, once settled, must
// advance evenly even though the number of steps varies from frame to frame.
TEST_F(FrameRateControllerTest, OnAFasterDisplayTheDrawnMomentFollowsTheRealTimeBetweenTheLastTwoSteps)
{
    FrameRateController* frames = FrameRateController::Instance();
    const struct
    {
        int hertz;
        double speed;
    } cases[] = {{75, 1.0}, {120, 1.0}, {144, 1.0}, {144, 0.6}, {50, 1.0}};
    for (const auto& c : cases)
    {
        frames->Reset();
        frames->gameSpeed = c.speed;
        const double gap = 1.0 / c.hertz;
        const double step = FrameRateController::StepTime;
        int taken = frames->StartFrame();
        // The starting moment is the time of the steps taken so far minus the lag of the drawing
        // behind them, so the check against running backwards already holds for the first frame of
        // the loop.
        double before = taken * step - frames->drawLag;
        int blended = 0;
        for (int frame = 1; frame <= 300; ++frame)
        {
            platform->Advance(gap);
            taken += frames->StartFrame();
            const double alpha = frames->DrawAlpha();
            ASSERT_GE(alpha, 0.0) << c.hertz << " Hz, frame " << frame;
            ASSERT_LE(alpha, 1.0) << c.hertz << " Hz, frame " << frame;
            blended += alpha < 1.0 ? 1 : 0;
            // The moment drawn, on the clock of steps: between the step before the last and the last.
            const double drawn = (taken - 1) * step + alpha * step;
            ASSERT_GE(drawn, before - 1e-12) << c.hertz << " Hz, frame " << frame << ": never backwards";
            // Once the lag has settled (a few frames after the scene starts), every frame moves the
            // drawing on by exactly its real time (times the game speed): smooth motion.
            if (frame > 40)
            {
                ASSERT_NEAR(drawn - before, gap * c.speed, 1e-9) << c.hertz << " Hz, frame " << frame;
            }
            before = drawn;
        }
        EXPECT_GE(blended, 120) << c.hertz << " Hz: many frames lie between two steps";
    }
    frames->gameSpeed = 1.0;
    // With interpolation off, even 144 Hz frames that take no step must draw the last step as it
    // is.
    frames->interpolate = false;
    frames->Reset();
    frames->StartFrame();
    for (int frame = 0; frame < 20; ++frame)
    {
        platform->Advance(1.0 / 144);
        frames->StartFrame();
        EXPECT_EQ(frames->DrawAlpha(), 1.0) << "unblended, frame " << frame;
    }
    frames->interpolate = true;
}

} // namespace Testing
