// The recorder between the game and its backend: what the game reads is what the file holds.
#include "engine/platform/ReplayRecorder.h"

#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/ReplayPlayer.h"
#include "engine/platform/test/TestPlatform.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

using PlatformTestSupport::Pump;

} // namespace

// Records three frames from a scripted backend, then plays the finished file through a
// ReplayPlayer and expects the same messages and cursor positions frame by frame.
TEST(ReplayRecorderTest, TheGameReadsWhatTheFileHoldsAndAPlayerGivesItBack)
{
    auto backend = std::make_unique<TestPlatform>();
    // The recorder takes ownership of the backend below, so this raw pointer is how the test keeps
    // steering it. It is valid as long as the recorder lives.
    TestPlatform* test = backend.get();
    int x = 0;
    int y = 0;
    ReplayRecorder recorder(std::move(backend));
    ASSERT_TRUE(recorder.CreateMainWindow("Oremba", 960, 540, x, y));
    // Ten more than a frame may hold: frame 0 delivers MaxMessagesPerFrame of them and frame 1 the
    // remaining 10. Nothing is dropped.
    const size_t flood = ReplayFile::MaxMessagesPerFrame + 10;
    for (size_t i = 0; i < flood; ++i)
        test->QueueAtFrame(0, PlatformMessage::Mouse(static_cast<int>(i), 5));
    test->QueueAtFrame(2, PlatformMessage::Closed());

    std::vector<std::vector<PlatformMessage>> seen;
    std::vector<std::pair<int, int>> cursors;
    for (int frame = 0; frame < 3; ++frame)
    {
        seen.push_back(Pump(recorder));
        int cx = 0;
        int cy = 0;
        recorder.GetCursorPosition(cx, cy);
        // Moves the backend's cursor in the middle of a frame. The second read must still return
        // the first position, because the file stores one cursor position per frame and playback
        // could not reproduce two.
        test->SetCursorPosition(999, 999);
        int again = 0;
        int againY = 0;
        recorder.GetCursorPosition(again, againY);
        EXPECT_EQ(std::make_pair(again, againY), std::make_pair(cx, cy)) << "one cursor position per frame";
        cursors.emplace_back(cx, cy);
    }
    EXPECT_EQ(seen[0].size(), ReplayFile::MaxMessagesPerFrame) << "a full frame leaves the rest queued";
    EXPECT_EQ(seen[1].size(), 10u);
    EXPECT_EQ(seen[2], std::vector<PlatformMessage>{PlatformMessage::Closed()});
    EXPECT_EQ(recorder.FrameCount(), 3u);

    ReplayStart start;
    start.scene = "./data/Scenes/Intro.xml";
    ReplayFile file;
    std::string error;
    ASSERT_TRUE(file.Decode(recorder.Finish(start, 42), error)) << error;
    ASSERT_EQ(file.frames.size(), 3u);

    // The player gets a new backend with nothing queued, so what it hands out has to come from the
    // file.
    ReplayPlayer player(std::make_unique<TestPlatform>(), file);
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(Pump(player), seen[static_cast<size_t>(frame)]) << "frame " << frame;
        int cx = 0;
        int cy = 0;
        player.GetCursorPosition(cx, cy);
        EXPECT_EQ(std::make_pair(cx, cy), cursors[static_cast<size_t>(frame)]) << "frame " << frame;
    }
    // Reading exactly the recorded frames does not count as running out; the pump after the last
    // one does. That fourth pump yields a single Closed message, and the fifth is empty.
    EXPECT_FALSE(player.RanOut());
    EXPECT_EQ(Pump(player), std::vector<PlatformMessage>{PlatformMessage::Closed()})
        << "past the recording the game is told to close";
    EXPECT_TRUE(player.RanOut());
    EXPECT_TRUE(Pump(player).empty()) << "once";
}

// The recorder keeps a frame clock of its own that Sleep and Spin advance by the requested time,
// so frame times do not depend on how fast the machine ran.
TEST(ReplayRecorderTest, TheFrameClockMovesOnlyByThePacingAndTheRealClockWaitsForIt)
{
    auto backend = std::make_unique<TestPlatform>();
    TestPlatform* test = backend.get();
    ReplayRecorder recorder(std::move(backend));
    EXPECT_EQ(recorder.NowSeconds(), 0.0);
    test->Advance(5.0);
    EXPECT_EQ(recorder.NowSeconds(), 0.0) << "the real clock does not move the frame clock";
    // 0.010 from Sleep and 0.005 from Spin add up to the 0.015 expected below.
    recorder.Sleep(0.010);
    recorder.Spin(0.005);
    EXPECT_DOUBLE_EQ(recorder.NowSeconds(), 0.015);
    const double real = test->NowSeconds();
    // The real clock was pushed 5 seconds ahead earlier, yet this Sleep still waits its full 0.010
    // instead of using up that lead.
    recorder.Sleep(0.010);
    EXPECT_NEAR(test->NowSeconds() - real, 0.010, 1e-9) << "the real clock is paced to the frame clock";
    // A NaN or negative duration adds nothing. One NaN in the sum would make each later time NaN,
    // so the clock must stay at 0.015 + 0.010 = 0.025.
    recorder.Spin(std::numeric_limits<double>::quiet_NaN());
    recorder.Sleep(-1.0);
    EXPECT_DOUBLE_EQ(recorder.NowSeconds(), 0.025);
    EXPECT_FALSE(recorder.SetSwapInterval(-1)) << "vsync stays off while recording";
    EXPECT_TRUE(recorder.SetSwapInterval(0));
}
