/*
 * Tests how the main window reacts to size messages, full screen and stored settings, and how
 * frame statistics are computed. Size messages go through the platform's queue and WindowManager's
 * Update, or straight into HandleMessage, and the fixture's listener records the resulting
 * rescales. The statistics test stands apart and needs no engine.
 */
#include "support/AppTest.h"

#include "engine/audio/AudioManager.h"
#include "engine/app/GameSettings.h"
#include "engine/window/WindowManager.h"

using namespace Engine;

namespace Testing
{

// Records each call of the resize listener, so tests can check both the factors and how often a
// rescale was reported. The listener is set after the base SetUp, when the engine is there to take
// it.
class WindowTest : public AppTest
{
  protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WindowManager::Instance()->SetResizeListener(
            [this](float rx, float ry, int w, int h) {
                resizes.push_back({rx, ry, w, h});
            });
    }
    // rx and ry are new size divided by old size, w and h the new size in pixels. Going from
    // 960x540 to 480x540 gives 0.5 and 1.0.
    struct Resize
    {
        float rx, ry;
        int w, h;
    };
    std::vector<Resize> resizes;
    Window& window() const { return *WindowManager::Instance()->mainWindow; }
};

TEST_F(WindowTest, OpensCentredAtItsDefaultSize)
{
    EXPECT_TRUE(WindowManager::Instance()->windowOpen);
    EXPECT_EQ(platform->WindowTitle(), "Oremba");
    EXPECT_EQ(window().positionX, (TestPlatform::DesktopWidth - 960) / 2);
    EXPECT_EQ(window().positionY, (TestPlatform::DesktopHeight - 540) / 2);
}

TEST_F(WindowTest, ResizingRescalesButMinimisingKeepsTheSize)
{
    platform->Queue(PlatformMessage::Sized(480, 540));
    WindowManager::Instance()->Update();
    ASSERT_EQ(resizes.size(), 1u);
    EXPECT_FLOAT_EQ(resizes[0].rx, 0.5f);
    EXPECT_FLOAT_EQ(resizes[0].ry, 1.0f);
    EXPECT_EQ(resizes[0].w, 480);
    // Minimising arrives as a size of 0 by 0. Taking it over would give factors of zero and lose
    // the size to return to.
    platform->Queue(PlatformMessage::Sized(0, 0));
    WindowManager::Instance()->Update();
    EXPECT_EQ(resizes.size(), 1u) << "a minimised window rescales nothing";
    EXPECT_EQ(window().width, 480.0f);
    EXPECT_EQ(window().height, 540.0f);
}

TEST_F(WindowTest, FullScreenIgnoresResizesAndTogglingTwiceRestoresTheWindow)
{
    const float x = window().positionX;
    window().ToggleFullscreen();
    EXPECT_TRUE(platform->IsFullscreen());
    EXPECT_EQ(window().width, TestPlatform::DesktopWidth);
    // Handed over directly instead of through the queue, so the effect can be checked without an
    // Update in between.
    WindowManager::Instance()->HandleMessage(PlatformMessage::Sized(800, 600));
    EXPECT_EQ(window().width, TestPlatform::DesktopWidth) << "resizes are ignored in full screen";
    window().ToggleFullscreen();
    WindowManager::Instance()->Update();
    EXPECT_FALSE(platform->IsFullscreen());
    EXPECT_EQ(window().width, 960.0f);
    EXPECT_EQ(window().height, 540.0f);
    EXPECT_EQ(window().positionX, x);
    ASSERT_GE(resizes.size(), 2u);
    // The first record is the switch to full screen: twice the default width of 960.
    EXPECT_FLOAT_EQ(resizes[0].rx, 2.0f);
}

// Covers a zero size, a number far beyond the range of int, a file without a size, and text that
// is not XML. In the second case the height stays as well, although its value is a plain 5.
TEST_F(WindowTest, AbsurdOrMissingSizesKeepTheWindow)
{
    for (const char* content :
         {"<root><Size x=\"0\" y=\"0\"/></root>", "<root><Size x=\"1e30\" y=\"5\"/></root>",
          "<root><MasterVolume value=\"0.2\"/></root>", "garbage"})
    {
        scratch->Write("data/Scenes/game_config.xml", content);
        GameSettings::Read();
        EXPECT_EQ(window().width, 960.0f) << content;
        EXPECT_EQ(window().height, 540.0f) << content;
    }
}

TEST(FrameStatsTest, MeanMaximumAndNinetyNinthPercentile)
{
    FrameStats stats;
    for (int i = 0; i < 99; ++i)
        stats.AddFrame(0.010);
    stats.AddFrame(0.050);
    stats.AddWork(FrameStats::LogicManager, 0.001);
    stats.AddWork(FrameStats::LogicManager, 0.003);
    // (99 * 10 + 50) / 100 = 10.4 ms.
    EXPECT_NEAR(stats.AverageFrameMs(), 10.4, 1e-4);
    EXPECT_NEAR(stats.Percentile99Ms(), 10.0, 1e-4) << "one slow frame in a hundred is the top percent";
    // Now two of 101 frames are slow, which is more than one percent, so the 99th percentile moves
    // from 10 to 50 ms.
    stats.AddFrame(0.050);
    EXPECT_NEAR(stats.Percentile99Ms(), 50.0, 1e-4);
    EXPECT_NEAR(stats.MeanMs(FrameStats::LogicManager), 2.0, 1e-9);
    EXPECT_NEAR(stats.MaxMs(FrameStats::LogicManager), 3.0, 1e-9);
    EXPECT_NE(stats.Line().find("LogicManager=2.00/3.00"), std::string::npos) << stats.Line();
    stats.Reset();
    EXPECT_EQ(stats.Frames(), 0u);
}

} // namespace Testing
