/*
 * Checks how the game settings are written, read back, restored from their good copy and protected
 * from values out of range. Each test puts a file in the scratch folder or sets values on the
 * menu, the audio manager and the main window, calls GameSettings::Read or Write, and then looks
 * at those objects, the files and the captured console text. The objects keep their values between
 * calls, so a test has to change them before a Read to show that the file supplied them. Loops
 * over several cases start a new console capture for each, so that one case's line is not taken
 * for another's.
 */
#include "support/AppTest.h"

#include "engine/app/GameSettings.h"
#include "engine/app/MenuSystem.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Console.h"
#include "engine/window/WindowManager.h"

#include <array>
#include <filesystem>
#include <sys/stat.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

// Has to start with "./": the tests cut two characters off with substr(2) before handing the path
// to scratch->Write.
const std::string SettingsPath = GameSettings::Path;
const std::string BackupPath = SettingsPath + ".bak";
const std::string BrokenPath = SettingsPath + ".broken";

// What an earlier run wrote: seven feathers, both levels open, a smaller window.
const std::string GoodSettings = "<root>\n    <MasterVolume value=\"0.300000\"/>\n"
                                 "    <Size x=\"800.000000\" y=\"600.000000\"/>\n"
                                 "    <Fullscreen value=\"false\"/>\n    <Feethers value=\"7\"/>\n"
                                 "    <Levels_Unlocked value=\"2\"/>\n    <Vsync value=\"true\"/>\n</root>\n";

// What this build writes for the same values: no best times yet, the ghost on.
const std::string WrittenSettings = GoodSettings.substr(0, GoodSettings.find("</root>")) +
                                    "    <BestTimes>\n        <Size value=\"3\"/>\n"
                                    "        <Value_0 value=\"0.000000\"/>\n        <Value_1 value=\"0.000000\"/>\n"
                                    "        <Value_2 value=\"0.000000\"/>\n    </BestTimes>\n"
                                    "    <Ghost value=\"true\"/>\n</root>\n";

enum class Damage
{
    Content, // a regular file whose text is no settings document
    Pipe,
    Folder,
};

// `content` matters only for Damage::Content. The flag for the good copy is filled in by
// UnreadableCases.
struct UnreadableCase
{
    const char* name;
    Damage damage;
    std::string content;
    bool withBackup;
};

// GoogleTest prints the parameter of a failed case with this operator, which it finds because it
// stands in the same namespace as the type.
std::ostream& operator<<(std::ostream& out, const UnreadableCase& c)
{
    return out << c.name << (c.withBackup ? " with a good copy" : " alone");
}

std::vector<UnreadableCase> UnreadableCases()
{
    const std::vector<UnreadableCase> damages = {
        {"garbage", Damage::Content, "\x7f\x45LF garbage \x01\x02 that is no XML", false},
        {"truncated", Damage::Content, GoodSettings.substr(0, GoodSettings.size() / 2), false},
        {"without its closing root", Damage::Content, GoodSettings.substr(0, GoodSettings.find("</root>")),
         false},
        {"empty", Damage::Content, "", false},
        {"a named pipe", Damage::Pipe, "", false},
        {"a folder", Damage::Folder, "", false},
    };
    // Each of the six damages is taken twice, first all with a good copy and then all without,
    // which makes 12 cases. The false in the table above is overwritten here.
    std::vector<UnreadableCase> cases;
    for (const bool withBackup : {true, false})
        for (UnreadableCase c : damages)
        {
            c.withBackup = withBackup;
            cases.push_back(c);
        }
    return cases;
}

class GameSettingsTest : public AppTest
{
  protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Copies a game run left beside the shipped scenes are not this test's starting state.
        fs::remove(BackupPath);
        fs::remove(BrokenPath);
    }
    MenuSystem& Menu() const { return *app->GetMenuSystem(); }
    Window& MainWindow() const { return *WindowManager::Instance()->mainWindow; }
    std::string Written() const { return Console::Captured(); }

    // The numbers are those of GoodSettings and must change with it. Levels_Unlocked 2 stands for
    // both level flags being set.
    void ExpectProgressOfTheGoodFile(const std::string& what) const
    {
        EXPECT_FLOAT_EQ(AudioManager::Instance()->masterVolume, 0.3f) << what;
        EXPECT_EQ(Menu().savedFeathers, 7u) << what;
        EXPECT_TRUE(Menu().levelOneUnlocked && Menu().levelTwoUnlocked) << what;
        EXPECT_EQ(MainWindow().width, 800.0f) << what;
        EXPECT_EQ(MainWindow().height, 600.0f) << what;
    }
};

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
        // Opening a pipe that has no writer blocks the reader, so Read has to look at the kind of
        // file before it opens it; otherwise this case would hang instead of failing.
        ASSERT_EQ(mkfifo(SettingsPath.c_str(), 0644), 0);
        break;
    case Damage::Folder:
        fs::create_directory(SettingsPath);
        break;
    }
    if (c.withBackup)
        scratch->Write(BackupPath.substr(2), GoodSettings);

    GameSettings::Read();
    // Taken before the Write further down, so that it holds only what was reported up to the end
    // of the read.
    const std::string log = Written();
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
        EXPECT_EQ(Menu().savedFeathers, 0u);
        EXPECT_NE(log.find("No previous good settings file " + BackupPath + ": the defaults apply"),
                  std::string::npos)
            << log;
    }

    if (c.damage == Damage::Folder)
        return; // nothing replaces a folder; the next write says so
    ASSERT_TRUE(GameSettings::Write());
    const std::string text = ScratchDirectory::Read(SettingsPath);
    // What is saved follows from what was read: 7 feathers when the good copy stepped in, 0 when
    // the defaults applied.
    EXPECT_NE(text.find(c.withBackup ? "<Feethers value=\"7\"/>" : "<Feethers value=\"0\"/>"),
              std::string::npos)
        << text;
    EXPECT_EQ(ScratchDirectory::Read(BackupPath), text) << "every successful write leaves its copy";
    // In the pipe case this shows that the write put a real file in the pipe's place.
    EXPECT_TRUE(fs::is_regular_file(SettingsPath));
}

INSTANTIATE_TEST_SUITE_P(GameSettings, UnreadableSettingsTest, testing::ValuesIn(UnreadableCases()),
                         [](const testing::TestParamInfo<UnreadableCase>& info)
                         {
                             std::string name = info.param.name;
                             // Spaces are not allowed in GoogleTest's case names, so "a named
                             // pipe" becomes a_named_pipe_Alone. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + (info.param.withBackup ? "_WithGoodCopy" : "_Alone");
                         });

TEST_F(GameSettingsTest, TheFileIsWrittenInItsExactFormatWithItsCopyAndReadBack)
{
    AudioManager::Instance()->masterVolume = 0.3f;
    MainWindow().SetWindowed(true, 800.0f, 600.0f);
    Menu().savedFeathers = 7;
    Menu().levelOneUnlocked = Menu().levelTwoUnlocked = true;
    ASSERT_TRUE(GameSettings::Write());
    const std::string text = ScratchDirectory::Read(SettingsPath);
    EXPECT_EQ(text, WrittenSettings);
    EXPECT_EQ(ScratchDirectory::Read(BackupPath), WrittenSettings);

    // Every value checked afterwards is moved away from the saved one first; without this the
    // checks would pass even if Read did nothing.
    AudioManager::Instance()->masterVolume = 1.1f;
    Menu().savedFeathers = 0;
    Menu().levelOneUnlocked = Menu().levelTwoUnlocked = false;
    MainWindow().SetWindowed(true, 960.0f, 540.0f);
    GameSettings::Read();
    ExpectProgressOfTheGoodFile("read back");
    EXPECT_EQ(Written().find("Settings file"), std::string::npos) << "a good file needs no line";
}

TEST_F(GameSettingsTest, BestTimesAndTheGhostOptionAreWrittenAndReadBackAndAnOlderFileHasNone)
{
    Menu().bestTimes = {51.74f, 0.0f, 612.5f};
    Menu().ghostShown = false;
    ASSERT_TRUE(GameSettings::Write());
    const std::string text = ScratchDirectory::Read(SettingsPath);
    // The float nearest to 51.74 prints as 51.740002 with six decimals, which is also why the
    // value read back is compared with EXPECT_FLOAT_EQ.
    EXPECT_NE(text.find("<Value_0 value=\"51.740002\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Ghost value=\"false\"/>"), std::string::npos) << text;
    // Equal offsets mean that what stands before Vsync takes as many characters as in the older
    // file, so the new elements have to come after it.
    EXPECT_EQ(text.find("<Vsync value=\"true\"/>"), GoodSettings.find("<Vsync value=\"true\"/>"))
        << "the elements before them are as they were";

    Menu().bestTimes = {};
    Menu().ghostShown = true;
    GameSettings::Read();
    EXPECT_FLOAT_EQ(Menu().bestTimes[0], 51.74f);
    EXPECT_EQ(Menu().bestTimes[1], 0.0f);
    EXPECT_FLOAT_EQ(Menu().bestTimes[2], 612.5f);
    EXPECT_FALSE(Menu().ghostShown);

    // A file of an earlier build: no best time for any level, the ghost on, the rest as it was.
    scratch->Write(SettingsPath.substr(2), GoodSettings);
    // The menu still holds the times and the hidden ghost of the read before. Elements missing
    // from the file must therefore reset these to their defaults, not leave them alone.
    GameSettings::Read();
    EXPECT_EQ(Menu().bestTimes, (std::array<float, 3>{})) << "no best time";
    EXPECT_TRUE(Menu().ghostShown);
    ExpectProgressOfTheGoodFile("an older file");
    EXPECT_EQ(Written().find("Best time"), std::string::npos) << "an older file needs no line";
}

TEST_F(GameSettingsTest, ABestTimeOutOfRangeIsRefusedWithALineAndTheOthersKept)
{
    // The reader refuses what is no number itself; a number out of range is refused naming the file.
    const std::string named = "of level 1 in " + SettingsPath + " is out of range";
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
        // The bad time stands between two good ones, 40 and 70, to show that refusing it harms
        // neither the one before nor the one after.
        const std::string file = GoodSettings.substr(0, GoodSettings.find("</root>")) +
                                 "    <BestTimes>\n        <Size value=\"3\"/>\n"
                                 "        <Value_0 value=\"40.000000\"/>\n        <Value_1 value=\"" +
                                 bad + "\"/>\n        <Value_2 value=\"70.000000\"/>\n    </BestTimes>\n</root>\n";
        scratch->Write(SettingsPath.substr(2), file);
        // None of these presets is an expected result: a 0 in the middle must have been set by
        // Read, as an untouched entry would still be 2.
        Menu().bestTimes = {1.0f, 2.0f, 3.0f};
        GameSettings::Read();
        EXPECT_EQ(Menu().bestTimes[0], 40.0f) << bad;
        EXPECT_EQ(Menu().bestTimes[1], 0.0f) << bad << " reads as no best time";
        EXPECT_EQ(Menu().bestTimes[2], 70.0f) << bad;
        EXPECT_NE(Written().find(line), std::string::npos) << bad << ": " << Written();
        // The last two cases expect the same text, so without a new capture the line of -4 would
        // also satisfy the check for 100000000.
        Console::BeginCapture();
    }
}

// Only the copy is written here and no settings file, so the values can come from nowhere else.
TEST_F(GameSettingsTest, AMissingFileIsRestoredFromItsCopy)
{
    scratch->Write(BackupPath.substr(2), GoodSettings);
    GameSettings::Read();
    ExpectProgressOfTheGoodFile("a run that ended before writing its settings lost nothing");
}

// The second read has to replace the .broken file the first one left; a move that stopped at an
// existing target would keep "first damage".
TEST_F(GameSettingsTest, OnlyTheNewestBrokenFileIsKept)
{
    scratch->Write(SettingsPath.substr(2), "first damage");
    GameSettings::Read();
    scratch->Write(SettingsPath.substr(2), "second damage");
    GameSettings::Read();
    EXPECT_EQ(ScratchDirectory::Read(BrokenPath), "second damage");
    EXPECT_FALSE(fs::exists(SettingsPath));
}

TEST_F(GameSettingsTest, AWriteThatCannotBeDoneReportsFailure)
{
    // With its folder gone the file cannot be created, a failure that does not depend on file
    // permissions or on the user running the tests.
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
    // 1.1 is kept as it is and without a line, though 1.05, which is smaller, is brought down to
    // 1. So the marker is a value of its own and not the upper end of the range. For -0.000001 the
    // written text must be 0.000000 without a minus sign, which the comparison of floats alone
    // would not notice.
    const Case cases[] = {
        {"-5", 0.0f, "0.000000", true},        {"1e38", 1.0f, "1.000000", true},
        {"1.05", 1.0f, "1.000000", true},      {"0.5", 0.5f, "0.500000", false},
        {"0", 0.0f, "0.000000", false},        {"1", 1.0f, "1.000000", false},
        {"1.100000", 1.1f, "1.100000", false}, {"-0.000001", 0.0f, "0.000000", true},
    };
    for (const Case& c : cases)
    {
        // 0.25 is the expected result of no case, so a volume that Read left untouched is noticed.
        AudioManager::Instance()->masterVolume = 0.25f;
        scratch->Write(SettingsPath.substr(2),
                       std::string("<root><MasterVolume value=\"") + c.text + "\"/></root>");
        Console::BeginCapture();
        GameSettings::Read();
        const std::string log = Console::Captured();
        EXPECT_FLOAT_EQ(AudioManager::Instance()->masterVolume, c.expected) << c.text;
        // Compared with `reported` and not just required, so a line about a value in range fails
        // as well.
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
    // The limits are tried from both sides: 1920 x 1080 is taken, while 1921 wide or 1081 high is
    // refused. One bad side refuses the whole size, so 1921 x 600 must not set the height to 600.
    // The 63 tries the lower end.
    const Case cases[] = {
        {16384.0f, 16384.0f, false}, {1921.0f, 600.0f, false}, {800.0f, 1081.0f, false},
        {1920.0f, 1080.0f, true},    {1280.0f, 720.0f, true},  {63.0f, 600.0f, false},
    };
    for (const Case& c : cases)
    {
        // The size to keep is the one the case before left: when 63 x 600 is refused, the window
        // must still be 1280 x 720.
        const float widthBefore = MainWindow().width;
        const float heightBefore = MainWindow().height;
        // std::to_string prints six decimals as the settings file does, so the same text can be
        // searched for after the write.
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
        // A refused size must not come back through the next write either; the file then has to
        // hold the size the window kept.
        EXPECT_EQ(text.find("<Size x=\"" + std::to_string(c.x)) != std::string::npos, c.taken)
            << what << " in\n"
            << text;
    }
}

} // namespace Testing
