// Whole runs as main starts them: recordings and their replays, replay files that must be refused
// before anything starts, and the command line's scene and window options. What the shipped intro's
// own objects do under a replay is the game's (tests/game/levels/GameLaunchTest.cpp).
#include "LaunchFixture.h"

#include "engine/app/Application.h"
#include "engine/core/KeyCodes.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/platform/ReplayFile.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/WindowManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace Engine;

namespace Testing
{

namespace
{

// Binary mode keeps every byte as stored, which the offsets and lengths used below rely on. A file
// that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The temporary stream is flushed and closed at the end of the
// statement, so the next run can read the file at once.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

using LaunchTest = LaunchFixture;

// The replays get the same hook but no script, so the keys, mouse and wheel that PushByInput reads
// can come only from the file. Its random draw has to repeat as well, or the hashes would part.
TEST_F(LaunchTest, ARecordedHalfMinuteOfThePlaygroundReplaysTwiceToTheSamePoses)
{
    const Outcome recorded =
        RunGame({"--record", "run.replay", "--scene", "./data/Scenes/Playground.xml"}, PlayScript, PushByInput);
    ASSERT_TRUE(recorded.prepared) << recorded.log;
    EXPECT_EQ(recorded.status, 0) << recorded.log;
    // PlayScript closes the window at frame 1799, and that closing frame is recorded too.
    EXPECT_NE(recorded.log.find("Recorded 1800 frames to run.replay"), std::string::npos) << recorded.log;
    const std::string hash = PoseHashOf(recorded.log);
    ASSERT_FALSE(hash.empty()) << recorded.log;
    // The body count shows that the hash covers a populated world; a hash over no bodies would
    // match in every replay and prove nothing.
    EXPECT_NE(hash.find("(10 bodies, 1800 frames)"), std::string::npos) << hash;

    ReplayFile file;
    std::string error;
    ASSERT_TRUE(file.Load("run.replay", error)) << error;
    EXPECT_EQ(file.frames.size(), ThirtySeconds);
    EXPECT_EQ(file.start.scene, "./data/Scenes/Playground.xml");
    size_t slowFrames = 0;
    // A frame at 60 per second lasts about 0.0167 s and the added delay alone is 0.03 s, so 0.02
    // separates the two. About 360 slow frames are due, which leaves room above the 300 asked for.
    for (const ReplayFrame& frame : file.frames)
        slowFrames += frame.frameTime > 0.02f ? 1 : 0;
    EXPECT_GT(slowFrames, 300u) << "the real frame times are kept, slow ones included";

    // The second pass shows that replaying neither changes the file nor leaves anything in the
    // process that alters the next run.
    for (int replay = 0; replay < 2; ++replay)
    {
        const Outcome replayed = RunGame({"--replay", "run.replay"}, {}, PushByInput);
        ASSERT_TRUE(replayed.prepared) << replayed.log;
        EXPECT_EQ(replayed.status, 0) << replayed.log;
        EXPECT_NE(replayed.log.find("Replay: matches the recording"), std::string::npos) << replayed.log;
        EXPECT_EQ(PoseHashOf(replayed.log), hash) << "replay " << replay;
    }
}

TEST_F(LaunchTest, ARecordingAtOneFrameRateReplaysToItsPosesAtAnother)
{
    // The frames are paced at `fps` from the first step on; the input script stays the same.
    const auto at = [](uint32_t fps)
    {
        // The rate is captured by value because the returned hook outlives this call and its
        // parameter.
        return [fps](TestPlatform& platform)
        {
            FrameRateController::Instance()->targetFps = fps;
            PushByInput(platform);
        };
    };
    // One rate below and one above the 60 steps a second of the simulation: some frames must run
    // several steps at 30, and some none at 144.
    for (const uint32_t recordedAt : {30u, 144u})
    {
        const Outcome recorded = RunGame({"--record", "run.replay", "--scene", "./data/Scenes/Playground.xml"},
                                         PlayScript, at(recordedAt));
        ASSERT_EQ(recorded.status, 0) << recorded.log;
        const std::string hash = PoseHashOf(recorded.log);
        ASSERT_FALSE(hash.empty()) << recorded.log;
        ReplayFile file;
        std::string error;
        ASSERT_TRUE(file.Load("run.replay", error)) << error;
        // A reverse search limited to position 0 is a prefix test: it gives 0 only when the file
        // begins with this line.
        EXPECT_EQ(ReadBytes("run.replay").rfind("OREMBA-REPLAY 2\n", 0), 0u) << "the steps of its frames are kept";
        size_t steps = 0;
        for (const ReplayFrame& frame : file.frames)
            steps += frame.steps;
        // The script is indexed by frame, so both recordings have 1800 frames but cover different
        // game time: 1800 * 60 / 30 = 3600 steps at 30 fps and 1800 * 60 / 144 = 750 at 144. The
        // margin of 3 allows for rounding at the ends.
        EXPECT_NEAR(static_cast<double>(steps), file.frames.size() * 60.0 / recordedAt, 3.0) << recordedAt;
        // Each recording is replayed at its own rate and at two others. The hash must stay the
        // recording's, so the steps have to follow the file and not the pace of the replay.
        for (const uint32_t replayedAt : {30u, 60u, 144u})
        {
            const Outcome replayed = RunGame({"--replay", "run.replay"}, {}, at(replayedAt));
            EXPECT_EQ(replayed.status, 0) << replayed.log;
            EXPECT_NE(replayed.log.find("Replay: matches the recording"), std::string::npos)
                << recordedAt << " replayed at " << replayedAt;
            EXPECT_EQ(PoseHashOf(replayed.log), hash) << recordedAt << " replayed at " << replayedAt;
        }
    }
}

TEST_F(LaunchTest, TheFrameStatisticsOfAReplayShowTheRealTimeAndTheSteps)
{
    // Closing at frame 59 gives 60 frames, the count expected of both frames and steps below.
    RunGame({"--record", "run.replay"}, [](TestPlatform& platform)
            { platform.QueueAtFrame(59, PlatformMessage::Closed()); });
    // Every step of the replay takes 50 ms of real time: the frames are slow on the real clock, while the
    // game sees its frame clock.
    const Outcome replayed =
        RunGame({"--replay", "run.replay"}, {}, [](TestPlatform& platform) { platform.Advance(0.050); });
    ASSERT_EQ(replayed.status, 0) << replayed.log;
    const size_t at = replayed.log.rfind("Frame stats: ");
    ASSERT_NE(at, std::string::npos) << replayed.log;
    // Cuts out the one line from its label to the newline, so the searches below cannot match text
    // elsewhere in the log.
    const std::string line = replayed.log.substr(at, replayed.log.find('\n', at) - at);
    unsigned long long frames = 0;
    double average = 0.0;
    // sscanf returns the number of values it read. Asking for 2 makes a changed line format fail
    // here instead of leaving zeros to be compared.
    ASSERT_EQ(std::sscanf(line.c_str(), "Frame stats: frames=%llu avg_ms=%lf", &frames, &average), 2) << line;
    EXPECT_EQ(frames, 60u) << line;
    EXPECT_GE(average, 50.0) << "the real frame time, not the frame clock's 16.67 ms: " << line;
    unsigned long long steps = 0;
    double wall = 0.0;
    // The fields between the averages and the step count are skipped by searching for this marker,
    // so their number and content do not matter to the parse.
    const size_t tail = line.find("| steps=");
    ASSERT_NE(tail, std::string::npos) << line;
    ASSERT_EQ(std::sscanf(line.c_str() + tail, "| steps=%llu wall_s=%lf", &steps, &wall), 2) << line;
    EXPECT_EQ(steps, 60u) << line;
    // Ties the total to the average: 60 frames of 50 ms are 60 * 50 / 1000 = 3 s. The 0.01 s
    // margin takes up the rounding of the printed figures.
    EXPECT_NEAR(wall, frames * average / 1000.0, 0.01) << line;
    // The hook advances the clock from inside a logic update, so a zero time for this system would
    // mean that it was not measured on the real clock.
    EXPECT_EQ(line.find("LogicManager=0.00/0.00"), std::string::npos) << "the systems' real times: " << line;
}

TEST_F(LaunchTest, ClosingTheWindowDuringAReplayStopsItAndSaysSo)
{
    // The recording runs its full 1800 frames, so the close queued for frame 100 of the replay
    // comes from the live backend and not from the file.
    RunGame({"--record", "run.replay"}, PlayScript, PushByInput);
    const Outcome replayed = RunGame(
        {"--replay", "run.replay"},
        [](TestPlatform& platform) { platform.QueueAtFrame(100, PlatformMessage::Closed()); }, PushByInput);
    // Frames 0 to 100 were played, hence 101. Stopping early also leaves the poses short of the
    // recorded ones, so the replay reports a difference and ends with status 1.
    EXPECT_NE(replayed.log.find("Replay: the window was closed after 101 of 1800 frames"), std::string::npos)
        << replayed.log;
    EXPECT_NE(replayed.log.find("Replay: differs from the recording"), std::string::npos) << replayed.log;
    EXPECT_EQ(replayed.status, 1);
}

TEST_F(LaunchTest, BrokenReplayFilesAreRefusedBeforeAnythingStarts)
{
    RunGame({"--record", "good.replay"},
            [](TestPlatform& platform) { platform.QueueAtFrame(30, PlatformMessage::Closed()); });
    const std::string good = ReadBytes("good.replay");
    ASSERT_GT(good.size(), 100u);
    // The "body" line is the last of the header, and bodyStart is the first byte after its
    // newline. The cases below use these two offsets to damage either the header or the body.
    const size_t body = good.find("\nbody ");
    const size_t bodyStart = good.find('\n', body + 1) + 1;
    std::string otherVersion = good;
    // Both strings have the same length, so only the version digit changes and the rest of the
    // file stays where it was.
    otherVersion.replace(0, std::string("OREMBA-REPLAY 1").size(), "OREMBA-REPLAY 3");
    std::string flipped = good;
    // Flips a single bit 20 bytes into the body. The length stays right, so the checksum is what
    // has to notice it.
    flipped[bodyStart + 20] = static_cast<char>(flipped[bodyStart + 20] ^ 0x40);
    std::string badHeader = good;
    // If the header no longer held this text, find would give npos and replace would throw, so the
    // case cannot quietly run on an undamaged file.
    badHeader.replace(good.find("window 960"), 10, "window 9x0");
    std::string missingScene = good;
    // Both paths are 23 characters long. The header stays well formed and the body intact, which
    // leaves the absent scene as the reason to refuse.
    missingScene.replace(good.find("./data/Scenes/Intro.xml"), 23, "./data/Scenes/Gone0.xml");

    // Each reason is matched as the start of the message after the file name, so the open
    // parenthesis in the truncated case leaves the figures after it free. The cut at body + 3
    // keeps the newline and "bo", so the file ends inside the name of the field that the message
    // reports.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"another version", otherVersion,
         "it was written in replay format 3 and this build reads format 1 or 2 only"},
        {"truncated", good.substr(0, good.size() - 40), "it is truncated ("},
        {"cut in the header", good.substr(0, body + 3), "it is truncated or its header is corrupt (body)"},
        {"a flipped bit", flipped, "it is corrupt (its body does not match its checksum)"},
        {"trailing bytes", good + "xyz", "it is corrupt (3 bytes after its end)"},
        {"a corrupt header", badHeader, "its header is corrupt (window)"},
        {"not a replay", "<root/>\n", "it is not a replay file"},
        {"empty", "", "it is not a replay file"},
        {"a missing scene", missingScene, "its scene ./data/Scenes/Gone0.xml cannot be read"},
    };
    for (const auto& test : cases)
    {
        WriteBytes("broken.replay", test.bytes);
        const Outcome outcome = RunGame({"--replay", "broken.replay"});
        EXPECT_FALSE(outcome.prepared) << test.name;
        EXPECT_EQ(outcome.status, 1) << test.name;
        EXPECT_NE(outcome.log.find(std::string("Replay broken.replay cannot be played: ") + test.reason),
                  std::string::npos)
            << test.name << ":\n"
            << outcome.log;
        // The scene announcement must be absent: a refusal that came only after the scene was
        // being prepared would fail here.
        EXPECT_EQ(outcome.log.find("Preparing Demo scene."), std::string::npos) << test.name << " started";
    }
    // A file that does not exist has no bytes to write, so it stands outside the table and has a
    // reason of its own.
    const Outcome missing = RunGame({"--replay", "nowhere.replay"});
    EXPECT_FALSE(missing.prepared);
    EXPECT_NE(missing.log.find("Replay nowhere.replay cannot be played: it cannot be opened"),
              std::string::npos)
        << missing.log;
}

TEST_F(LaunchTest, ARecordingIntoAMissingFolderOrOverAnotherFileIsRefusedBeforeThePlay)
{
    const Outcome outcome = RunGame({"--record", "no/such/folder/run.replay"});
    EXPECT_FALSE(outcome.prepared);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.log.find(
                  "Cannot record to no/such/folder/run.replay: the folder no/such/folder does not exist"),
              std::string::npos)
        << outcome.log;

    // The target is the intro scene itself, a file the game needs, to show that a mistyped path
    // does not overwrite it.
    const Outcome overScene = RunGame({"--record", "./data/Scenes/Intro.xml"});
    EXPECT_FALSE(overScene.prepared);
    EXPECT_NE(
        overScene.log.find("Cannot record to ./data/Scenes/Intro.xml: it exists and is not a replay file"),
        std::string::npos)
        << overScene.log;
    // Also catches a file that was opened for writing and emptied, since an empty string has no
    // "<" at position 0.
    EXPECT_EQ(ReadBytes("./data/Scenes/Intro.xml").rfind("<", 0), 0u) << "the scene is untouched";

    // An older recording is replaced by the new one.
    WriteBytes("old.replay", "OREMBA-REPLAY 1\nscene old\n");
    // The old file is only a signature and one header line, not a complete recording, yet that is
    // enough for it to be replaced.
    const Outcome overOld = RunGame({"--record", "old.replay"}, [](TestPlatform& platform)
                                    { platform.QueueAtFrame(5, PlatformMessage::Closed()); });
    EXPECT_EQ(overOld.status, 0) << overOld.log;
    ReplayFile file;
    std::string error;
    EXPECT_TRUE(file.Load("old.replay", error)) << error;
    // Closed at frame 5, counted from 0; the two lines that were there before are gone, or Load
    // would have failed.
    EXPECT_EQ(file.frames.size(), 6u);
}

TEST_F(LaunchTest, AReplayStartsInTheRecordedWindowAndSaysWhenItCannot)
{
    const auto closeSoon = [](TestPlatform& platform)
    { platform.QueueAtFrame(20, PlatformMessage::Closed()); };
    float width = 0;
    bool fullscreen = false;
    // Runs every frame and overwrites both values, so after a run they hold what its last update
    // saw.
    const auto look = [&](TestPlatform& platform)
    {
        width = WindowManager::Instance()->mainWindow->width;
        fullscreen = platform.IsFullscreen();
    };
    RunGame({"--record", "full.replay", "--fullscreen"}, closeSoon);
    // The next start reads windowed settings; the replay still starts in full screen.
    RunGame({"--windowed", "--size", "700x400"}, closeSoon);
    // No window option is given here, so full screen can come only from the recording.
    Outcome replayed = RunGame({"--replay", "full.replay"}, {}, look);
    EXPECT_EQ(replayed.status, 0) << replayed.log;
    EXPECT_TRUE(fullscreen);
    EXPECT_EQ(width, static_cast<float>(TestPlatform::DesktopWidth));
    EXPECT_EQ(replayed.log.find("the replay may go another way"), std::string::npos) << replayed.log;

    // Recorded on a smaller desktop: the full screen here is larger, and the replay says so.
    std::string bytes = ReadBytes("full.replay");
    // Both texts are 18 characters long; the zero in 0720 pads the height and is read as plain
    // 720. The header can be edited like this because the checksum is that of the body.
    bytes.replace(bytes.find("window 1920 1080 1"), 18, "window 1280 0720 1");
    WriteBytes("small.replay", bytes);
    replayed = RunGame({"--replay", "small.replay"}, {}, look);
    EXPECT_NE(replayed.log.find("Replay: the window is 1920 x 1080 where the recording's was 1280 x 720; the "
                                "replay may go another way"),
              std::string::npos)
        << replayed.log;
}

// The names are parsed in the scratch folder, then the last callback moves into "game" before
// Prepare. Had they been resolved only then, the scene would be looked for at game/mine.xml and
// the recording written beside it.
TEST_F(LaunchTest, FilesOfTheCommandLineAreNamedFromWhereTheGameStarted)
{
    // The game may move to its data folder after reading its command line.
    scratch->Write("mine.xml",
                   "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources>"
                   "<Spaces><Engine::Space><Name value=\"Mine\"/></Engine::Space></Spaces></root>");
    std::filesystem::create_directories("game");
    // The link target is absolute because a relative one would be resolved from the folder that
    // holds the link, and game/data would then point at itself.
    std::filesystem::create_directory_symlink(std::filesystem::absolute("data"), "game/data");
    std::string space;
    const Outcome outcome = RunGame(
        {"--scene", "mine.xml", "--record", "mine.replay"},
        [](TestPlatform& platform) { platform.QueueAtFrame(3, PlatformMessage::Closed()); },
        [&space](TestPlatform&) { space = Scene::Instance()->spaces.front()->name; },
        TestPlatform::Graphics::Headless, [] { std::filesystem::current_path("game"); });
    // Back to the starting folder, since the relative paths checked below are meant from there.
    std::filesystem::current_path("..");
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_EQ(space, "Mine");
    EXPECT_TRUE(std::filesystem::exists("mine.replay"));
    EXPECT_FALSE(std::filesystem::exists("game/mine.replay"));
}

TEST_F(LaunchTest, SceneAndWindowOptionsShapeTheRun)
{
    // A scene with a single named space, so the name seen by the hook tells which scene was
    // loaded.
    scratch->Write("data/Scenes/Custom.xml",
                   "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources><Spaces>"
                   "<Engine::Space><Name value=\"Custom\"/></Engine::Space></Spaces></root>");
    const auto closeSoon = [](TestPlatform& platform)
    { platform.QueueAtFrame(2, PlatformMessage::Closed()); };
    struct Seen
    {
        std::string space;
        float width = 0;
        float height = 0;
        bool fullscreen = false;
    };
    // Shared by all the runs of this test. The last run is refused before its hook can be called,
    // so it leaves the values of the run before it and checks none of them.
    Seen seen;
    const auto look = [&seen](TestPlatform& platform)
    {
        const Scene* scene = Scene::Instance();
        seen.space = scene->spaces.empty() ? "" : scene->spaces.front()->name;
        const Window* window = WindowManager::Instance()->mainWindow;
        seen.width = window->width;
        seen.height = window->height;
        // True only when the backend and the window object both say full screen.
        seen.fullscreen = platform.IsFullscreen() && window->fullscreen;
    };

    Outcome outcome = RunGame({"--scene", "./data/Scenes/Custom.xml", "--size", "640x360"}, closeSoon, look);
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_EQ(seen.space, "Custom") << "--scene starts on that scene";
    EXPECT_EQ(seen.width, 640.0f);
    EXPECT_EQ(seen.height, 360.0f);
    EXPECT_FALSE(seen.fullscreen);

    // Runs within one test share the scratch folder, so the settings this run saves are the ones
    // the next run starts from.
    outcome = RunGame({"--fullscreen"}, closeSoon, look);
    EXPECT_EQ(seen.space, "Space_1") << "without --scene the intro";
    EXPECT_TRUE(seen.fullscreen) << "--fullscreen";
    EXPECT_EQ(seen.width, static_cast<float>(TestPlatform::DesktopWidth));

    // The settings now say full screen (written at the orderly quit): --windowed wins for this start.
    outcome = RunGame({"--windowed", "--size=800x500"}, closeSoon, look);
    EXPECT_FALSE(seen.fullscreen) << "--windowed";
    // The size is given here as --size=800x500 and above as two arguments, so both spellings are
    // covered.
    EXPECT_EQ(seen.width, 800.0f);
    EXPECT_EQ(seen.height, 500.0f);

    // Prepare itself refuses an unreadable scene, so neither the script's close nor the hook plays
    // a part, and the system's own reason ends the message.
    outcome = RunGame({"--scene", "./data/Scenes/Nothing.xml"}, closeSoon, look);
    EXPECT_FALSE(outcome.prepared);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.log.find("Scene ./data/Scenes/Nothing.xml cannot be read: No such file or directory"),
              std::string::npos)
        << outcome.log;
}

} // namespace Testing
