// The player's progress record: however many levels the game has, it goes through the settings file
// and a recording's header and comes back the same, with no part of the engine knowing its levels.
#include "support/AppTest.h"

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/GameFacts.h"
#include "engine/app/GameSettings.h"
#include "engine/app/Launch.h"
#include "engine/core/Console.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ReplayFile.h"
#include "engine/platform/test/TestPlatform.h"
#include "game/frontend/LevelProgress.h"
#include "game/frontend/Progress.h"
#include "game/frontend/StartUp.h"

#include <filesystem>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

// Walks the levels of the written record, so the read one must be made with the same count. Times
// are compared exactly, and the checks carry on after a mismatch so that one run reports every
// field that differs.
void ExpectSameProgress(const Game::Progress& read, const Game::Progress& written, const std::string& what)
{
    EXPECT_EQ(read.savedFeathers, written.savedFeathers) << what;
    for (size_t level = 0; level < written.LevelCount(); ++level)
        EXPECT_EQ(read.IsUnlocked(level), written.IsUnlocked(level)) << what << ", level " << level;
    EXPECT_EQ(read.bestTimes, written.bestTimes) << what;
    EXPECT_EQ(read.ghostShown, written.ghostShown) << what;
}

/// The game's settings file with a record of `levels` levels lent to the engine.
class ProgressTest : public AppTest
{
  protected:
    // Clears the settings file and its backup after the base set-up, so a test starts with no
    // stored values and a backup cannot stand in for the missing file.
    void SetUp() override
    {
        Game::StartUp::Install();
        AppTest::SetUp();
        fs::remove(Settings());
        fs::remove(Settings() + GameSettings::BackupSuffix);
    }
    void TearDown() override
    {
        // The record is taken back while the application of the base fixture still exists.
        GameFacts::ReturnProgress(lent);
        AppTest::TearDown();
    }
    // Keeps one record lent at a time by returning the earlier one first. The engine works on the
    // record itself, so GameSettings::Read fills the caller's object and Write takes its values
    // from there.
    void Lend(Game::Progress& record)
    {
        GameFacts::ReturnProgress(lent);
        GameFacts::LendProgress(&record);
        lent = &record;
    }
    static std::string Settings() { return Game::StartUp::SettingsFile; }

    // Null until the first Lend.
    Game::Progress* lent = nullptr;
};

} // namespace

TEST_F(ProgressTest, AFourLevelRecordGoesThroughTheSettingsFileAndARecordingHeader)
{
    // Four levels are one more than the game has, so a level count fixed somewhere in the engine
    // would show up here. Opening levels 1 and 2 gives a count of 2 in the settings file and the
    // flags 1 1 0 in the header.
    Game::Progress written(4);
    written.savedFeathers = 11;
    written.SetUnlocked(1, true);
    written.SetUnlocked(2, true);
    written.bestTimes = {12.5f, 30.0f, 0.0f, 99.25f};
    written.ghostShown = false;
    Lend(written);
    ASSERT_TRUE(GameSettings::Write());
    const std::string text = ScratchDirectory::Read(Settings());
    // The text searched for spans neighbouring lines, so it checks their order as well as their
    // values.
    EXPECT_NE(text.find("    <Fullscreen value=\"false\"/>\n    <Feethers value=\"11\"/>\n"
                        "    <Levels_Unlocked value=\"2\"/>\n    <Vsync value=\"true\"/>\n"),
              std::string::npos)
        << "the progress stands after the window's values:\n"
        << text;
    const std::string end = "    <BestTimes>\n        <Size value=\"4\"/>\n"
                            "        <Value_0 value=\"12.500000\"/>\n        <Value_1 value=\"30.000000\"/>\n"
                            "        <Value_2 value=\"0.000000\"/>\n        <Value_3 value=\"99.250000\"/>\n"
                            "    </BestTimes>\n    <Ghost value=\"false\"/>\n</root>\n";
    // The subtraction below is unsigned: a file shorter than the expected ending would wrap round
    // and make substr throw, so the test stops here first.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << "and the time trials close the file";

    Game::Progress read(4);
    // Replaces the written record, so reading fills the fresh one and leaves the original to
    // compare with.
    Lend(read);
    GameSettings::Read();
    ExpectSameProgress(read, written, "the settings file");
    EXPECT_EQ(Console::Captured().find(" in " + Settings()), std::string::npos)
        << "a good file needs no line";

    ReplayStart start;
    start.scene = Game::StartUp::IntroScene;
    start.progress = written.ReplayText();
    // Eleven feathers, then one flag each for levels 1, 2 and 3; the first level has none because
    // it is always open.
    EXPECT_EQ(start.progress, "11 1 1 0");
    std::vector<uint8_t> body;
    ReplayFile::AppendFrame(body, 0.0f, 0, 0, nullptr, 0);
    const std::string bytes = ReplayFile::Encode(start, 5, 1, body);
    EXPECT_NE(bytes.find("\nprogress 11 1 1 0\nframes 1\n"), std::string::npos) << bytes.substr(0, 200);
    ReplayFile file;
    std::string error;
    ASSERT_TRUE(file.Decode(bytes, error)) << error;
    Game::Progress replayed(4);
    // The header carries only feathers and unlocks. Times and the ghost setting are copied over so
    // that the full comparison below can still be used.
    replayed.bestTimes = written.bestTimes;
    replayed.ghostShown = written.ghostShown;
    ASSERT_TRUE(replayed.ReadReplayText(file.start.progress));
    ExpectSameProgress(replayed, written, "the recording's header");
}

TEST_F(ProgressTest, AnOpenLevelsCountOpensThatManyLevelsAfterTheFirstInPlayOrder)
{
    // The last case asks for more than there is: a count of 9 opens the three levels after the
    // first and is written back as 3.
    const struct
    {
        uint32_t count;
        std::vector<bool> open; // levels 1, 2, 3
        uint32_t written;
    } cases[] = {
        {0, {false, false, false}, 0}, {1, {true, false, false}, 1}, {2, {true, true, false}, 2},
        {3, {true, true, true}, 3},    {9, {true, true, true}, 3},
    };
    for (const auto& c : cases)
    {
        scratch->Write(Settings().substr(2),
                       "<root><Levels_Unlocked value=\"" + std::to_string(c.count) + "\"/></root>");
        // A new record for every case, so levels opened by the previous count cannot carry over.
        Game::Progress record(4);
        Lend(record);
        GameSettings::Read();
        // Starts at 1 because the first level is not in the table, which is why the index is one
        // less than the level.
        for (size_t level = 1; level <= 3; ++level)
            EXPECT_EQ(record.IsUnlocked(level), c.open[level - 1]) << c.count << ", level " << level;
        EXPECT_TRUE(record.IsUnlocked(0)) << "the first level is always open";
        ASSERT_TRUE(GameSettings::Write());
        EXPECT_NE(ScratchDirectory::Read(Settings())
                      .find("<Levels_Unlocked value=\"" + std::to_string(c.written) + "\"/>"),
                  std::string::npos)
            << c.count;
    }
}

// Today's three levels keep the header every recording has: "progress <feathers> <l1> <l2>".
TEST(ProgressRecord, TheGamesHeaderTextIsFeathersThenOneFlagPerLevelAfterTheFirstAndNothingElseReads)
{
    Game::Progress record(Game::LevelProgress::LevelCount);
    EXPECT_EQ(record.ReplayText(), "0 0 0");
    record.savedFeathers = 7;
    record.SetUnlocked(1, true);
    EXPECT_EQ(record.ReplayText(), "7 1 0");

    // Covers a flag that is neither 0 nor 1, too few and too many flags, letters, a negative
    // count, a count beyond 32 bits, stray spaces, a flag with a leading zero and a wrong
    // separator.
    for (const char* bad : {"0 2 0", "0 1", "0 1 0 1", "x 0 0", "0  1 0", "-1 0 0", "99999999999 0 0",
                            "0 1 0 ", " 0 1 0", "0 1 01", "0,1,0"})
    {
        // The record starts with values other than the defaults, so a reader that stored the
        // feathers before finding a bad flag, or cleared the record first, would not give 3 0 1
        // afterwards.
        Game::Progress kept(Game::LevelProgress::LevelCount);
        kept.savedFeathers = 3;
        kept.SetUnlocked(2, true);
        EXPECT_FALSE(kept.ReadReplayText(bad)) << '"' << bad << '"';
        EXPECT_EQ(kept.ReplayText(), "3 0 1") << '"' << bad << "\" changes nothing";
    }
    Game::Progress read(Game::LevelProgress::LevelCount);
    // The largest 32-bit count still reads. The flags 0 1 also show that a later level can be open
    // while the one before it is shut.
    ASSERT_TRUE(read.ReadReplayText("4294967295 0 1"));
    EXPECT_EQ(read.savedFeathers, 4294967295u);
    EXPECT_FALSE(read.IsUnlocked(1));
    EXPECT_TRUE(read.IsUnlocked(2));
    // Empty text is accepted and resets the record: the feathers and the open level 2 from the
    // line before are gone.
    ASSERT_TRUE(read.ReadReplayText("")) << "a run where nothing kept progress";
    EXPECT_EQ(read.ReplayText(), "0 0 0");
}

// The game's record reads a recording's progress as the game starts it: one it cannot read stops the
// replay before the window opens, naming the file.
TEST(ProgressRecord, ARecordingWhoseProgressTheGameCannotReadIsRefusedBeforeTheWindowOpens)
{
    ScratchDirectory scratch;
    Game::Progress record(Game::LevelProgress::LevelCount);
    // There is no fixture here to lend the record, so the test does it and must return it at the
    // end.
    GameFacts::LendProgress(&record);
    const struct
    {
        const char* progress;
        // For three levels the text needs exactly two flags, so 7 1 is one short and 7 1 0 0 one
        // too many. The accepted case stands last because the check after the loop looks at what
        // it left behind.
        bool refused;
    } cases[] = {{"0 2 0", true}, {"7 1", true}, {"7 1 0 0", true}, {"7 1 0", false}};
    for (const auto& c : cases)
    {
        ReplayStart start;
        start.scene = Game::StartUp::IntroScene;
        start.progress = c.progress;
        std::vector<uint8_t> body;
        ReplayFile::AppendFrame(body, 0.0f, 0, 0, nullptr, 0);
        scratch.Write("run.replay", ReplayFile::Encode(start, 1, 1, body));
        Console::BeginCapture();
        Application::Create();
        bool prepared = false;
        {
            // The inner block ends the launch before the capture is closed and the application
            // destroyed.
            Launch launch(CommandLine::Parse(std::vector<std::string>{"--replay", "run.replay"}));
            prepared = launch.Prepare(std::make_unique<TestPlatform>());
        }
        const std::string log = Console::EndCapture();
        // Each case removes its platform and application, so the next one can create its own.
        Platform::Install(nullptr);
        Application::Destroy();
        EXPECT_EQ(prepared, !c.refused) << c.progress << ": " << log;
        EXPECT_EQ(log.find("Replay run.replay cannot be played: its header is corrupt (progress)") !=
                      std::string::npos,
                  c.refused)
            << c.progress << ": " << log;
    }
    EXPECT_EQ(record.ReplayText(), "7 1 0") << "the record the replay starts from";
    // Returned while the record is still alive, since it is a local of this test.
    GameFacts::ReturnProgress(&record);
}

} // namespace Testing
