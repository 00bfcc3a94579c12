#include "support/AppTest.h"

#include "engine/core/Console.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/core/KeyCodes.h"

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

} // namespace Testing
