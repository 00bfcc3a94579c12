/*
 * Checks how the settings file is read, repaired and written, driving GameSettings::Read and
 * GameSettings::Write against a scratch data folder. Typically a test writes a file, sets the live
 * values to something else, reads, and then compares the audio, window, frame rate and progress
 * state and the console log; many also write again and compare the text. The main file, its .bak
 * copy and its .broken leftover act together, so what one step leaves on disk affects the next
 * read. The console capture is restarted between the cases of a loop where their log lines could
 * be confused.
 */
#include "support/AppTest.h"

#include "engine/app/GameFacts.h"
#include "engine/app/GameSettings.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Console.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/WindowManager.h"

#include <array>
#include <filesystem>
#include <sys/stat.h>
#include "game/frontend/LevelProgress.h"
#include "game/frontend/Progress.h"
#include "game/frontend/StartUp.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

// The path begins with "./". The scratch folder's Write takes paths without it, which is why the
// tests pass substr(2) there and the full path elsewhere.
const std::string SettingsPath = Game::StartUp::SettingsFile;
const std::string BackupPath = SettingsPath + ".bak";
const std::string BrokenPath = SettingsPath + ".broken";

// What an earlier run wrote: seven feathers, both levels open, a smaller window, the effects lowered.
const std::string GoodSettings = "<root>\n    <MasterVolume value=\"0.300000\"/>\n"
                                 "    <Size x=\"800.000000\" y=\"600.000000\"/>\n"
                                 "    <Fullscreen value=\"false\"/>\n    <Feethers value=\"7\"/>\n"
                                 "    <Levels_Unlocked value=\"2\"/>\n    <Vsync value=\"true\"/>\n"
                                 "    <SfxVolume value=\"0.400000\"/>\n</root>\n";
// Must match a line of GoodSettings character for character, since it is found and cut out of that
// text to make an older file.
const std::string EffectsLine = "    <SfxVolume value=\"0.400000\"/>\n";

// What this build writes after them: no best times yet, the ghost on.
const std::string TimeTrialLines = "    <BestTimes>\n        <Size value=\"3\"/>\n"
                                   "        <Value_0 value=\"0.000000\"/>\n        <Value_1 value=\"0.000000\"/>\n"
                                   "        <Value_2 value=\"0.000000\"/>\n    </BestTimes>\n"
                                   "    <Ghost value=\"true\"/>\n";
// GoodSettings up to its closing tag, then the newer lines, then the closing tag again: the exact
// text a write must give for the same values.
const std::string WrittenSettings = GoodSettings.substr(0, GoodSettings.find("</root>")) + TimeTrialLines + "</root>\n";

// The kind decides what is expected of a read: bad content is moved to the .broken path, while a
// pipe or folder is only reported as not a regular file.
enum class Damage
{
    Content, // a regular file whose text is no settings document
    Pipe,
    Folder,
};

struct UnreadableCase
{
    const char* name;
    Damage damage;
    // Used only for Content; the pipe and folder cases leave it empty.
    std::string content;
    bool withBackup;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const UnreadableCase& c)
{
    return out << c.name << (c.withBackup ? " with a good copy" : " alone");
}

std::vector<UnreadableCase> UnreadableCases()
{
    // The withBackup values here are placeholders that the loop below replaces. The truncated case
    // keeps half the good text, and the one without its closing root keeps every setting but must
    // still count as unreadable.
    const std::vector<UnreadableCase> damages = {
        {"garbage", Damage::Content, "\x7f\x45LF garbage \x01\x02 that is no XML", false},
        {"truncated", Damage::Content, GoodSettings.substr(0, GoodSettings.size() / 2), false},
        {"without its closing root", Damage::Content, GoodSettings.substr(0, GoodSettings.find("</root>")),
         false},
        {"empty", Damage::Content, "", false},
        {"a named pipe", Damage::Pipe, "", false},
        {"a folder", Damage::Folder, "", false},
    };
    std::vector<UnreadableCase> cases;
    // Six kinds of damage, each with and without a good copy, give twelve cases. The inner loop
    // takes each entry by value because the table is const and the flag is changed.
    for (const bool withBackup : {true, false})
        for (UnreadableCase c : damages)
        {
            c.withBackup = withBackup;
            cases.push_back(c);
        }
    return cases;
}

// The settings file as the game has it: the engine's values and the game's progress record among them.
class GameSettingsTest : public AppTest
{
  protected:
    // The game's start-up hooks are installed before the base fixture starts the application, and
    // the progress record is lent once that is done. Reads and writes then reach this fixture's
    // own record.
    void SetUp() override
    {
        Game::StartUp::Install();
        AppTest::SetUp();
        GameFacts::LendProgress(&progress);
        // Copies a game run left beside the shipped scenes are not this test's starting state.
        fs::remove(BackupPath);
        // Removing a file that does not exist is no error, so this works on a fresh folder too.
        fs::remove(BrokenPath);
    }
    void TearDown() override
    {
        // The lent record is a member of this fixture, so it is given back before the application
        // goes down and before the member is destroyed.
        GameFacts::ReturnProgress(&progress);
        AppTest::TearDown();
    }
    Game::Progress& Progress() { return progress; }
    Game::Progress progress{Game::LevelProgress::LevelCount};
    Window& MainWindow() const { return *WindowManager::Instance()->mainWindow; }
    std::string Written() const { return Console::Captured(); }

    // Checks the values in GoodSettings except Fullscreen and Vsync. The volumes are compared with
    // a tolerance because 0.3 and 0.4 have no exact float; 800 and 600 do. The text passed in
    // labels each failure.
    void ExpectProgressOfTheGoodFile(const std::string& what)
    {
        EXPECT_FLOAT_EQ(AudioManager::Instance()->masterVolume, 0.3f) << what;
        EXPECT_FLOAT_EQ(AudioManager::Instance()->sfxVolume, 0.4f) << what;
        EXPECT_EQ(Progress().savedFeathers, 7u) << what;
        EXPECT_TRUE(Progress().IsUnlocked(1) && Progress().IsUnlocked(2)) << what;
        EXPECT_EQ(MainWindow().width, 800.0f) << what;
        EXPECT_EQ(MainWindow().height, 600.0f) << what;
    }
};

// GoogleTest builds a new fixture for each parameter, so no case sees files or progress left by
// another.
class UnreadableSettingsTest : public GameSettingsTest, public testing::WithParamInterface<UnreadableCase>
{
};

} // namespace

TEST_P(UnreadableSettingsTest, AreMovedAsideWithALineAndTheGoodCopyIsReadInstead)
{
    const UnreadableCase& c = GetParam();
    switch (c.damage)
    {
    case Damage::Content:
        scratch->Write(SettingsPath.substr(2), c.content);
        break;
    case Damage::Pipe:
        // Opening a pipe that has no writer blocks, so the reader has to notice the kind of file
        // before opening it, or this case would hang instead of failing.
        ASSERT_EQ(mkfifo(SettingsPath.c_str(), 0644), 0);
        break;
    case Damage::Folder:
        fs::create_directory(SettingsPath);
        break;
    }
    if (c.withBackup)
        scratch->Write(BackupPath.substr(2), GoodSettings);

    GameSettings::Read();
    const std::string log = Written();
    // Bad content must end up byte for byte at the .broken path and leave the settings path free.
    // The other kinds are recognised by their log line alone.
    if (c.damage == Damage::Content)
    {
        EXPECT_FALSE(fs::exists(SettingsPath)) << "the unreadable file is out of the way";
        EXPECT_EQ(ScratchDirectory::Read(BrokenPath), c.content) << "and kept, as it was, beside it";
        EXPECT_NE(log.find("Settings file " + SettingsPath + " cannot be read: moved aside to " + BrokenPath),
                  std::string::npos)
            << log;
    }
    else
        EXPECT_NE(log.find(SettingsPath + " is not a regular file"), std::string::npos) << log;

    if (c.withBackup)
    {
        ExpectProgressOfTheGoodFile("read from the good copy");
        EXPECT_NE(log.find("Settings read from the previous good file " + BackupPath), std::string::npos)
            << log;
    }
    else
    {
        // With neither file readable the feather count stays at the 0 of a new record.
        EXPECT_EQ(Progress().savedFeathers, 0u);
        EXPECT_NE(log.find("No previous good settings file " + BackupPath + ": the defaults apply"),
                  std::string::npos)
            << log;
    }

    if (c.damage == Damage::Folder)
        return; // nothing replaces a folder; the next write says so
    // A write after the failed read must work again. For the pipe this means that a regular file
    // has taken its place, which the last check confirms.
    ASSERT_TRUE(GameSettings::Write());
    const std::string text = ScratchDirectory::Read(SettingsPath);
    // The count shows where the values came from: 7 from the good copy, 0 from the defaults.
    EXPECT_NE(text.find(c.withBackup ? "<Feethers value=\"7\"/>" : "<Feethers value=\"0\"/>"),
              std::string::npos)
        << text;
    EXPECT_EQ(ScratchDirectory::Read(BackupPath), text) << "every successful write leaves its copy";
    EXPECT_TRUE(fs::is_regular_file(SettingsPath));
}

INSTANTIATE_TEST_SUITE_P(GameSettings, UnreadableSettingsTest, testing::ValuesIn(UnreadableCases()),
                         [](const testing::TestParamInfo<UnreadableCase>& info)
                         {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ from each other. "a named pipe" with a copy becomes
                             // a_named_pipe_WithGoodCopy. The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + (info.param.withBackup ? "_WithGoodCopy" : "_Alone");
                         });

TEST_F(GameSettingsTest, TheFileIsWrittenInItsExactFormatWithItsCopyAndReadBack)
{
    // The same values as in GoodSettings, so the written text can be compared as a whole, and the
    // .bak copy with it.
    AudioManager::Instance()->masterVolume = 0.3f;
    AudioManager::Instance()->sfxVolume = 0.4f;
    MainWindow().SetWindowed(true, 800.0f, 600.0f);
    Progress().savedFeathers = 7;
    Progress().SetUnlocked(1, true);
    Progress().SetUnlocked(2, true);
    ASSERT_TRUE(GameSettings::Write());
    const std::string text = ScratchDirectory::Read(SettingsPath);
    EXPECT_EQ(text, WrittenSettings);
    EXPECT_EQ(ScratchDirectory::Read(BackupPath), WrittenSettings);

    // Every value checked afterwards is moved away from the file's, so the read back cannot pass
    // on leftovers.
    AudioManager::Instance()->masterVolume = 1.1f;
    AudioManager::Instance()->sfxVolume = 1.0f;
    Progress().savedFeathers = 0;
    Progress().SetUnlocked(1, false);
    Progress().SetUnlocked(2, false);
    MainWindow().SetWindowed(true, 960.0f, 540.0f);
    GameSettings::Read();
    ExpectProgressOfTheGoodFile("read back");
    EXPECT_EQ(Written().find("Settings file"), std::string::npos) << "a good file needs no line";
}

TEST_F(GameSettingsTest, BestTimesAndTheGhostOptionAreWrittenAndReadBackAndAnOlderFileHasNone)
{
    // Zero stands for no best time. The float nearest to 51.74 prints as 51.740002 with six
    // decimals, which is the text looked for below.
    Progress().bestTimes = {51.74f, 0.0f, 612.5f};
    Progress().ghostShown = false;
    ASSERT_TRUE(GameSettings::Write());
    const std::string text = ScratchDirectory::Read(SettingsPath);
    EXPECT_NE(text.find("<Value_0 value=\"51.740002\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Ghost value=\"false\"/>"), std::string::npos) << text;
    // Equal offsets mean nothing was inserted before Vsync. The values differ from GoodSettings
    // but take the same room: 1.100000 for 0.300000, 960.000000 for 800.000000, 0 for 7.
    EXPECT_EQ(text.find("<Vsync value=\"true\"/>"), GoodSettings.find("<Vsync value=\"true\"/>"))
        << "the elements before them are as they were";

    // Both settings are changed from what was written, so only the read can bring them back.
    Progress().bestTimes.assign(3, 0.0f);
    Progress().ghostShown = true;
    GameSettings::Read();
    EXPECT_FLOAT_EQ(Progress().bestTimes[0], 51.74f);
    EXPECT_EQ(Progress().bestTimes[1], 0.0f);
    EXPECT_FLOAT_EQ(Progress().bestTimes[2], 612.5f);
    EXPECT_FALSE(Progress().ghostShown);

    // A file of an earlier build: no best time for any level, the ghost on, the rest as it was.
    scratch->Write(SettingsPath.substr(2), GoodSettings);
    GameSettings::Read();
    EXPECT_EQ(Progress().bestTimes, std::vector<float>(3, 0.0f)) << "no best time";
    EXPECT_TRUE(Progress().ghostShown);
    ExpectProgressOfTheGoodFile("an older file");
    EXPECT_EQ(Written().find("Best time"), std::string::npos) << "an older file needs no line";
}

TEST_F(GameSettingsTest, ABestTimeOutOfRangeIsRefusedWithALineAndTheOthersKept)
{
    // The reader refuses what is no number itself; a number out of range is refused naming the file.
    const std::string named = "of level 1 in " + SettingsPath + " is out of range";
    // The bad text goes into Value_1, which the log calls level 1 and which is bestTimes[1]. The
    // first two entries fail as numbers; the last two parse but lie outside the range.
    const struct
    {
        const char* bad;
        std::string line;
    } cases[] = {
        {"nan", "Invalid value \"nan\" for Value_1"},
        {"inf", "Invalid value \"inf\" for Value_1"},
        {"-4.000000", named},
        {"100000000.000000", named},
    };
    for (const auto& [bad, line] : cases)
    {
        const std::string file = GoodSettings.substr(0, GoodSettings.find("</root>")) +
                                 "    <BestTimes>\n        <Size value=\"3\"/>\n"
                                 "        <Value_0 value=\"40.000000\"/>\n        <Value_1 value=\"" +
                                 bad + "\"/>\n        <Value_2 value=\"70.000000\"/>\n    </BestTimes>\n</root>\n";
        scratch->Write(SettingsPath.substr(2), file);
        // None of these is an expected result: Value_1 must become 0, not keep its old 2, while
        // its neighbours take 40 and 70 from the file.
        Progress().bestTimes = {1.0f, 2.0f, 3.0f};
        GameSettings::Read();
        EXPECT_EQ(Progress().bestTimes[0], 40.0f) << bad;
        EXPECT_EQ(Progress().bestTimes[1], 0.0f) << bad << " reads as no best time";
        EXPECT_EQ(Progress().bestTimes[2], 70.0f) << bad;
        EXPECT_NE(Written().find(line), std::string::npos) << bad << ": " << Written();
        // Starts a new log. The two out-of-range cases expect the same line, so the first one's
        // message would otherwise satisfy the second.
        Console::BeginCapture();
    }
}

TEST_F(GameSettingsTest, SettingsDefaultsAreWrittenOnExit)
{
    // Nothing has been written by this test, so the read changes nothing and the write puts down
    // the starting values. The master volume of 1.1 is above full volume and must still be written
    // as it is.
    GameSettings::Read();
    GameSettings::Write();
    const std::string text = ScratchDirectory::Read(Game::StartUp::SettingsFile);
    for (const char* expected :
         {"<MasterVolume value=\"1.100000\"/>", "<Size x=\"960.000000\" y=\"540.000000\"/>",
          "<Fullscreen value=\"false\"/>", "<Feethers value=\"0\"/>", "<Levels_Unlocked value=\"0\"/>"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(GameSettingsTest, SettingsAreAppliedAndWrittenBack)
{
    scratch->Write(
        "data/Scenes/game_config.xml",
        "<root><MasterVolume value=\"0.5\"/><Size x=\"800\" y=\"600\"/><Fullscreen value=\"true\"/>"
        "<Feethers value=\"12\"/><Levels_Unlocked value=\"5\"/></root>");
    // The size is applied before full screen, so 800 is remembered as the windowed width while the
    // window itself takes the desktop's 1920 x 1080.
    GameSettings::Read();
    EXPECT_EQ(AudioManager::Instance()->masterVolume, 0.5f);
    EXPECT_TRUE(MainWindow().fullscreen);
    EXPECT_EQ(MainWindow().previousWidth, 800.0f) << "the size was applied in windowed mode first";
    EXPECT_EQ(Progress().savedFeathers, 12u);
    EXPECT_TRUE(Progress().IsUnlocked(1) && Progress().IsUnlocked(2));
    // The file claimed 5 unlocked levels; what goes back is 2, the levels the record really holds
    // as open.
    GameSettings::Write();
    const std::string text = ScratchDirectory::Read(Game::StartUp::SettingsFile);
    EXPECT_NE(text.find("<Levels_Unlocked value=\"2\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Size x=\"1920.000000\" y=\"1080.000000\"/>"), std::string::npos)
        << "full screen writes the desktop size";
}

// A file of an earlier build has no effects volume: it reads as before with the effects at full, and
// is written back as it was with the one new line before the end.
TEST_F(GameSettingsTest, AnOldFileWithoutTheEffectsVolumeKeepsTheDefaultAndGainsOneLine)
{
    // The offset is used twice: to cut the line out, and later to put the default line in the same
    // place. It stays right because the text before it does not change.
    const size_t at = GoodSettings.find(EffectsLine);
    ASSERT_NE(at, std::string::npos);
    std::string old = GoodSettings;
    old.erase(at, EffectsLine.size());
    scratch->Write(SettingsPath.substr(2), old);
    AudioManager::Instance()->sfxVolume = 1.0f;
    GameSettings::Read();
    EXPECT_FLOAT_EQ(AudioManager::Instance()->sfxVolume, 1.0f) << "today's default";
    EXPECT_FLOAT_EQ(AudioManager::Instance()->masterVolume, 0.3f);
    EXPECT_EQ(Progress().savedFeathers, 7u);
    ASSERT_TRUE(GameSettings::Write());
    std::string expected = old;
    expected.insert(at, "    <SfxVolume value=\"1.000000\"/>\n");
    // The closing tag is searched again here, since the line just inserted has moved it. The time
    // trial lines go after the effects volume.
    expected.insert(expected.find("</root>"), TimeTrialLines);
    EXPECT_EQ(ScratchDirectory::Read(SettingsPath), expected);
}

TEST_F(GameSettingsTest, EffectsVolumesAreKeptWithinWhatTheAudioAllows)
{
    const struct
    {
        const char* text;
        float expected;
        bool reported;
    } cases[] = {{"0.25", 0.25f, false}, {"0", 0.0f, false}, {"1", 1.0f, false},
                 {"-2", 0.0f, true},     {"7.5", 1.0f, true}};
    for (const auto& c : cases)
    {
        // Starts at 0.5, which no case expects, so a value that was ignored would show. Out of
        // range values go to the nearest limit: -2 gives 0 and 7.5 gives 1.
        AudioManager::Instance()->sfxVolume = 0.5f;
        scratch->Write(SettingsPath.substr(2), std::string("<root><SfxVolume value=\"") + c.text + "\"/></root>");
        Console::BeginCapture();
        GameSettings::Read();
        const std::string log = Console::Captured();
        EXPECT_FLOAT_EQ(AudioManager::Instance()->sfxVolume, c.expected) << c.text;
        // Compared as true or false, so the check works both ways: a clamped value must be logged
        // and an accepted one must not.
        EXPECT_EQ(log.find("SfxVolume " + std::string(c.text)) != std::string::npos, c.reported)
            << c.text << ": " << log;
    }
}

TEST_F(GameSettingsTest, AMissingFileIsRestoredFromItsCopy)
{
    // Only the copy is written, so the values checked below can come from nowhere else.
    scratch->Write(BackupPath.substr(2), GoodSettings);
    GameSettings::Read();
    ExpectProgressOfTheGoodFile("a run that ended before writing its settings lost nothing");
}

TEST_F(GameSettingsTest, OnlyTheNewestBrokenFileIsKept)
{
    // Each read moves the damaged file to the same .broken path, so the second move has to replace
    // the first file instead of failing on it.
    scratch->Write(SettingsPath.substr(2), "first damage");
    GameSettings::Read();
    scratch->Write(SettingsPath.substr(2), "second damage");
    GameSettings::Read();
    EXPECT_EQ(ScratchDirectory::Read(BrokenPath), "second damage");
    EXPECT_FALSE(fs::exists(SettingsPath));
}

TEST_F(GameSettingsTest, AWriteThatCannotBeDoneReportsFailure)
{
    // With its folder gone the file cannot be created. The write must return false and say so in
    // the log.
    fs::remove_all("./data/Scenes");
    EXPECT_FALSE(GameSettings::Write());
    EXPECT_NE(Written().find("Failed to write " + SettingsPath), std::string::npos) << Written();
}

TEST_F(GameSettingsTest, MasterVolumesAreClampedToWhatTheAudioAllowsKeepingTheNotSetMarker)
{
    struct Case
    {
        const char* text;
        float expected;
        const char* written;
        bool reported;
    };
    // Limits are 0 and 1, with exactly 1.1 let through as the marker for a volume not set. So
    // 1.05, between the two, becomes 1 with a message, and -0.000001 becomes 0 and is written
    // without a minus sign.
    const Case cases[] = {
        {"-5", 0.0f, "0.000000", true},        {"1e38", 1.0f, "1.000000", true},
        {"1.05", 1.0f, "1.000000", true},      {"0.5", 0.5f, "0.500000", false},
        {"0", 0.0f, "0.000000", false},        {"1", 1.0f, "1.000000", false},
        {"1.100000", 1.1f, "1.100000", false}, {"-0.000001", 0.0f, "0.000000", true},
    };
    for (const Case& c : cases)
    {
        // A quarter is no case's result, so a read that did nothing would fail.
        AudioManager::Instance()->masterVolume = 0.25f;
        scratch->Write(SettingsPath.substr(2),
                       std::string("<root><MasterVolume value=\"") + c.text + "\"/></root>");
        Console::BeginCapture();
        GameSettings::Read();
        const std::string log = Console::Captured();
        EXPECT_FLOAT_EQ(AudioManager::Instance()->masterVolume, c.expected) << c.text;
        EXPECT_EQ(log.find("MasterVolume ") != std::string::npos &&
                      log.find("out of range") != std::string::npos,
                  c.reported)
            << c.text << ": " << log;
        ASSERT_TRUE(GameSettings::Write());
        EXPECT_NE(
            ScratchDirectory::Read(SettingsPath).find(std::string("<MasterVolume value=\"") + c.written),
            std::string::npos)
            << c.text << " is written back as " << c.written;
    }
}

TEST_F(GameSettingsTest, SizesLargerThanTheDesktopAreRefusedAndNotSavedAgain)
{
    struct Case
    {
        float x, y;
        bool taken;
    };
    // The test's desktop is 1920 x 1080. One pixel more on either side is refused, the exact size
    // is taken, and a width of 63 is refused as well although it would fit.
    const Case cases[] = {
        {16384.0f, 16384.0f, false}, {1921.0f, 600.0f, false}, {800.0f, 1081.0f, false},
        {1920.0f, 1080.0f, true},    {1280.0f, 720.0f, true},  {63.0f, 600.0f, false},
    };
    for (const Case& c : cases)
    {
        // Taken anew for each case because accepted sizes change the window. The refused 63 x 600
        // comes after 1280 x 720 and must leave the window at that size.
        const float widthBefore = MainWindow().width;
        const float heightBefore = MainWindow().height;
        scratch->Write(SettingsPath.substr(2), "<root><Size x=\"" + std::to_string(c.x) + "\" y=\"" +
                                                   std::to_string(c.y) + "\"/></root>");
        Console::BeginCapture();
        GameSettings::Read();
        const std::string log = Console::Captured();
        const std::string what = std::to_string(c.x) + " x " + std::to_string(c.y);
        EXPECT_EQ(MainWindow().width, c.taken ? c.x : widthBefore) << what;
        EXPECT_EQ(MainWindow().height, c.taken ? c.y : heightBefore) << what;
        EXPECT_EQ(log.find("the window keeps its size") == std::string::npos, c.taken) << what << ": " << log;
        ASSERT_TRUE(GameSettings::Write());
        const std::string text = ScratchDirectory::Read(SettingsPath);
        // Both to_string and the settings writer give six decimals, so 1280 is searched as
        // 1280.000000. A refused size must not come back in the saved file.
        EXPECT_EQ(text.find("<Size x=\"" + std::to_string(c.x)) != std::string::npos, c.taken)
            << what << " in\n"
            << text;
    }
}

// A true/false value that is neither keeps the setting as it was, with a line naming the file.
TEST_F(GameSettingsTest, UnreadableTrueOrFalseValuesKeepTheSettingAndSaySo)
{
    struct Case
    {
        const char* key;
        const char* text;
        bool before;
        bool after;
        bool reported;
    };
    // Only the exact words true and false are accepted: "1", "2" and "TRUE " with its trailing
    // space are not. In each reported row the setting after the read equals the one before.
    const Case cases[] = {
        {"Vsync", "maybe", true, true, true},
        {"Vsync", "1", true, true, true},
        {"Vsync", "", true, true, true},
        {"Vsync", "false", true, false, false},
        {"Vsync", "true", false, true, false},
        {"Fullscreen", "2", true, true, true},
        {"Fullscreen", "TRUE ", false, false, true},
        {"Fullscreen", "false", true, false, false},
    };
    FrameRateController& frames = *FrameRateController::Instance();
    for (const Case& c : cases)
    {
        const bool vsync = std::string(c.key) == "Vsync";
        // Vsync can be set directly, but full screen is only toggled here, so it is switched just
        // when it differs from the wanted start.
        if (vsync)
            frames.SetVsync(c.before);
        else if (MainWindow().fullscreen != c.before)
            MainWindow().ToggleFullscreen();
        scratch->Write(SettingsPath.substr(2),
                       std::string("<root><") + c.key + " value=\"" + c.text + "\"/></root>");
        Console::BeginCapture();
        GameSettings::Read();
        const std::string log = Console::Captured();
        const std::string what = std::string(c.key) + " \"" + c.text + "\"";
        EXPECT_EQ(vsync ? frames.vsyncWanted : MainWindow().fullscreen, c.after) << what;
        // The whole line is compared, with the bad text, the setting's name and the file, so a
        // message about another setting does not count.
        const std::string line = std::string("Invalid value \"") + c.text + "\" for " + c.key +
                                 " (expected true or false) in " + SettingsPath + ": ignored";
        EXPECT_EQ(log.find(line) != std::string::npos, c.reported) << what << ":\n" << log;
    }
    if (MainWindow().fullscreen)
        MainWindow().ToggleFullscreen();
}

// A feather count that cannot be read never costs the player their feathers: the good copy's count,
// the largest count the game stores for a number too large, or what they had; and that is what is
// written back.
TEST_F(GameSettingsTest, AnUnreadableFeatherCountKeepsTheLastGoodOneAndNeverWritesFewer)
{
    struct Case
    {
        const char* text;
        const char* backup; // the copy's count, or null for no copy
        uint32_t had;
        uint32_t kept;
        // Null skips the log checks, for a count that reads normally.
        const char* says;
    };
    // A count too large for 32 bits takes the copy's 7 if there is one, and otherwise the largest
    // value, 4294967295. For "many" the copy has 12 but the player 20, so the larger 20 stays. A
    // readable 9 is taken even though the player had 20.
    const Case cases[] = {
        {"99999999999999", "7", 0, 7, "the 7 of ./data/Scenes/game_config.xml.bak are kept"},
        {"99999999999999", nullptr, 0, 4294967295u, "is more than the game can store: 4294967295 are kept"},
        {"99999999999999", "junk", 3, 4294967295u, "is more than the game can store"},
        {"-4", nullptr, 5, 5, "is not a feather count: 5 are kept"},
        {"many", "12", 20, 20, "the 20 of ./data/Scenes/game_config.xml.bak are kept"},
        {"9", "12", 20, 9, nullptr},
    };
    for (const Case& c : cases)
    {
        // The write at the end of each case leaves a copy, which the next case would read as its
        // own if it were not removed.
        fs::remove(BackupPath);
        if (c.backup)
            scratch->Write(BackupPath.substr(2),
                           std::string("<root><Feethers value=\"") + c.backup + "\"/></root>");
        scratch->Write(SettingsPath.substr(2),
                       std::string("<root><Feethers value=\"") + c.text + "\"/></root>");
        Progress().savedFeathers = c.had;
        Console::BeginCapture();
        GameSettings::Read();
        const std::string log = Console::Captured();
        EXPECT_EQ(Progress().savedFeathers, c.kept) << c.text;
        if (c.says)
        {
            EXPECT_NE(log.find(std::string("Feethers \"") + c.text + "\" in " + SettingsPath),
                      std::string::npos)
                << c.text << ":\n"
                << log;
            EXPECT_NE(log.find(c.says), std::string::npos) << c.text << ":\n" << log;
        }
        // The kept count must also reach the file, or the unreadable text would decide again at
        // the next start.
        ASSERT_TRUE(GameSettings::Write());
        EXPECT_NE(
            ScratchDirectory::Read(SettingsPath).find("<Feethers value=\"" + std::to_string(c.kept) + "\"/>"),
            std::string::npos)
            << c.text;
    }
}

} // namespace Testing

namespace Testing
{

TEST_F(GameSettingsTest, TheGameSpeedIsReadWhenItIsOneOfTheAssistSpeedsAndWrittenWhenNotFull)
{
    struct Case
    {
        const char* element;
        double speed;
        const char* written; // null: no element
        bool reported;
    };
    // The file holds a percentage and the controller a factor, so 80 reads as 0.8. Only 100, 80
    // and 60 are accepted; 75 and 0 are reported and leave full speed. Full speed is written by
    // leaving the element out.
    const Case cases[] = {
        {"", 1.0, nullptr, false},
        {"<GameSpeed value=\"100\"/>", 1.0, nullptr, false},
        {"<GameSpeed value=\"80\"/>", 0.8, "<GameSpeed value=\"80\"/>", false},
        {"<GameSpeed value=\"60\"/>", 0.6, "<GameSpeed value=\"60\"/>", false},
        {"<GameSpeed value=\"75\"/>", 1.0, nullptr, true},
        {"<GameSpeed value=\"0\"/>", 1.0, nullptr, true},
    };
    for (const Case& c : cases)
    {
        // Back to full speed each time, so the 0.6 of one case does not carry over into the
        // refused 75 of the next.
        FrameRateController::Instance()->gameSpeed = 1.0;
        scratch->Write(SettingsPath.substr(2), std::string("<root><Feethers value=\"2\"/>") + c.element + "</root>");
        Console::BeginCapture();
        GameSettings::Read();
        const std::string log = Console::EndCapture();
        EXPECT_DOUBLE_EQ(FrameRateController::Instance()->gameSpeed, c.speed) << c.element;
        EXPECT_EQ(log.find("GameSpeed ") != std::string::npos, c.reported) << c.element << ": " << log;
        ASSERT_TRUE(GameSettings::Write());
        const std::string text = ScratchDirectory::Read(SettingsPath);
        if (c.written)
            EXPECT_NE(text.find(c.written), std::string::npos) << c.element << ":\n" << text;
        else
            EXPECT_EQ(text.find("GameSpeed"), std::string::npos) << c.element << ":\n" << text;
    }
    FrameRateController::Instance()->gameSpeed = 1.0;
}

// Needs no application: the next speed follows from the number passed in alone. The round is 100,
// 80, 60 and back to 100.
TEST(GameSpeeds, TheAssistChoiceGoesRoundFromFullSpeedDown)
{
    EXPECT_EQ(GameSettings::NextGameSpeed(100), 80u);
    EXPECT_EQ(GameSettings::NextGameSpeed(80), 60u);
    EXPECT_EQ(GameSettings::NextGameSpeed(60), 100u);
    EXPECT_EQ(GameSettings::NextGameSpeed(42), 100u) << "anything else starts again at full speed";
}

} // namespace Testing
