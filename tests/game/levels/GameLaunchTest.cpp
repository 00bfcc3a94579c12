// Whole runs of the shipped game as main starts them: a recording of the intro scene decided by its
// input, and the game binary replaying it on the real backend.
#include "../../engine/app/LaunchFixture.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

using namespace Engine;

namespace Testing
{

namespace
{
using GameLaunchTest = LaunchFixture;
} // namespace

TEST_F(GameLaunchTest, TheInputDecidesThePosesAndTheRealInputOfAReplayIsIgnored)
{
    const Outcome recorded = RunGame({"--record", "run.replay"}, PlayScript, PushByInput);
    const Outcome idle = RunGame(
        {"--record", "idle.replay"},
        [](TestPlatform& platform) { platform.QueueAtFrame(ThirtySeconds - 1, PlatformMessage::Closed()); },
        PushByInput);
    ASSERT_FALSE(PoseHashOf(idle.log).empty()) << idle.log;
    EXPECT_NE(PoseHashOf(idle.log), PoseHashOf(recorded.log)) << "without the input the bodies end elsewhere";

    // Keys pressed on the real keyboard during a replay change nothing.
    const Outcome replayed = RunGame(
        {"--replay", "run.replay"},
        [](TestPlatform& platform)
        {
            platform.QueueAtFrame(10, PlatformMessage::KeyStroke(true, Key::Letter('A'), false));
            platform.QueueAtFrame(10, PlatformMessage::WheelBy(5.0f));
        },
        PushByInput);
    EXPECT_EQ(replayed.status, 0) << replayed.log;
    EXPECT_EQ(PoseHashOf(replayed.log), PoseHashOf(recorded.log));
}

TEST_F(GameLaunchTest, TheGameBinaryReplaysARecordingOnTheRealBackend)
{
    // Recorded on the test backend, replayed by the game itself on SDL: the same poses at the end.
    // Five seconds: the game replays in real time.
    const Outcome recorded =
        RunGame({"--record", "run.replay"},
                [](TestPlatform& platform)
                {
                    platform.QueueAtFrame(100, PlatformMessage::Mouse(300, 200));
                    platform.QueueAtFrame(150, PlatformMessage::KeyStroke(true, Key::Space, false));
                    platform.QueueAtFrame(299, PlatformMessage::Closed());
                });
    const std::string hash = PoseHashOf(recorded.log);
    ASSERT_FALSE(hash.empty()) << recorded.log;
    const std::string binary =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "oremba").string();
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    FILE* pipe = popen((binary + " --replay run.replay 2>&1 </dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw)) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_EQ(WEXITSTATUS(raw), 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("Replay: matches the recording"), std::string::npos)
        << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_EQ(PoseHashOf(out), hash);
}

} // namespace Testing
