// The vsync setting in the settings file: on without the key (files of earlier builds), off when the
// file says so, and written back either way.
#include "support/AppTest.h"

#include "engine/app/GameSettings.h"
#include "engine/core/Console.h"
#include "engine/window/FrameRateController.h"

using namespace Engine;

namespace Testing
{

using VsyncSettingTest = AppTest;

// The steps share one controller and build on each other: the default is on, the second file turns
// it off, and the third has to turn it on again from there.
TEST_F(VsyncSettingTest, OnWithoutTheKeyOffWhenTheFileSaysSoAndWrittenBack)
{
    FrameRateController* frames = FrameRateController::Instance();
    platform->SetDisplay(60, true, true);
    scratch->Write("old.xml", "<root><MasterVolume value=\"0.5\"/><Feethers value=\"3\"/></root>");
    GameSettings::Read("old.xml");
    EXPECT_TRUE(frames->vsyncWanted) << "a file of an earlier build leaves vsync on";
    ASSERT_TRUE(GameSettings::Write("written.xml"));
    EXPECT_NE(ScratchDirectory::Read("written.xml").find("<Vsync value=\"true\"/>"), std::string::npos)
        << ScratchDirectory::Read("written.xml");

    scratch->Write("off.xml", "<root><Vsync value=\"false\"/></root>");
    // Capturing around this one read keeps other messages out of the log that is searched below.
    Console::BeginCapture();
    GameSettings::Read("off.xml");
    const std::string log = Console::EndCapture();
    EXPECT_FALSE(frames->vsyncWanted);
    // With a swap interval of 0 a buffer swap does not wait for the display, so the clock has to
    // pace the frames.
    EXPECT_EQ(platform->SwapInterval(), 0);
    EXPECT_NE(log.find("Vsync: off, frames paced by the clock"), std::string::npos) << log;
    ASSERT_TRUE(GameSettings::Write("written.xml"));
    EXPECT_NE(ScratchDirectory::Read("written.xml").find("<Vsync value=\"false\"/>"), std::string::npos);

    scratch->Write("on.xml", "<root><Vsync value=\"true\"/></root>");
    GameSettings::Read("on.xml");
    EXPECT_TRUE(frames->vsyncWanted);
    // A swap interval of -1 waits for the refresh like 1 does, but shows a late frame at once
    // instead of holding it for the next refresh.
    EXPECT_EQ(platform->SwapInterval(), -1) << "adaptive first";
}

} // namespace Testing
