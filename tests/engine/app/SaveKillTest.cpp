#include "support/AppTest.h"
#include "support/SaveKiller.h"
#include "support/TestFacts.h"

#include "engine/app/GameFacts.h"
#include "engine/app/GameSettings.h"
#include "engine/app/IProgressRecord.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/XMLSerializer.h"

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

constexpr int Kills = 200;
const std::string BackupFile = TestFacts::BackupScene;
const std::string SettingsFile = TestFacts::SettingsFile;
const std::string SettingsCopy = SettingsFile + GameSettings::BackupSuffix;

// Version n of each file differs from the others only by n: the backup names an object "Backdrop_<n>",
// the settings count n feathers.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to)
{
    // Only the first match is replaced, and a text without a match comes back unchanged. SetUp
    // therefore asserts that the settings tag is present, as a missing one would make all versions
    // look alike.
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A game's record as far as this test needs one: a count the settings file carries after the window.
class CountRecord : public IProgressRecord
{
  public:
    void ReadSettings(XMLSerializer& reader, const std::string&, Place place) override
    {
        if (place == Place::AfterWindow)
            reader.ReadUnsigned("Feethers", &count);
    }
    void WriteSettings(XMLSerializer& writer, Place place) const override
    {
        if (place == Place::AfterWindow)
            writer.WriteUnsigned("Feethers", &count);
    }
    std::string ReplayText() const override { return std::to_string(count); }
    bool ReadReplayText(std::string_view) override { return false; }

    uint32_t count = 0;
};

class SaveKillTest : public AppTest
{
  protected:
    void SetUp() override
    {
        AppTest::SetUp();
        GameFacts::LendProgress(&record);
        Scene* scene = Scene::Instance();
        scene->nextPath = "./data/Scenes/Playground.xml";
        scene->Load();
        for (Space* space : scene->spaces)
            space->Initialize();
        marker = scene->FindObject("Space_1/Backdrop");
        ASSERT_NE(marker, nullptr) << "the playground is the level-sized scene saved here";
        SetVersion(0);
        XMLSerializer writer(ISerializer::Writing);
        scene->Serialize(writer);
        backupTemplate = writer.ToText();
        ASSERT_GT(backupTemplate.size(), 30000u);
        ASSERT_TRUE(GameSettings::Write());
        settingsTemplate = ScratchDirectory::Read(SettingsFile);
        ASSERT_NE(settingsTemplate.find("<Feethers value=\"0\"/>"), std::string::npos);
        ASSERT_TRUE(Factory::Instance()->SaveScene(BackupFile));
    }

    void SetVersion(uint32_t n)
    {
        marker->name = "Backdrop_" + std::to_string(n);
        record.count = n;
    }

  public:
    // Public because the test takes the address of this method and of Settings through the class
    // name, which C++ does not allow a derived class for protected members. The quotes in the
    // pattern make it match the whole name: Backup(7) turns "Backdrop_0" into "Backdrop_7".
    std::string Backup(uint32_t n) const
    {
        return ReplaceOnce(backupTemplate, "\"Backdrop_0\"", "\"Backdrop_" + std::to_string(n) + "\"");
    }
    std::string Settings(uint32_t n) const
    {
        return ReplaceOnce(settingsTemplate, "<Feethers value=\"0\"/>",
                           "<Feethers value=\"" + std::to_string(n) + "\"/>");
    }

  protected:
    // Saves versions first, first + 1, ... until killed, telling the parent through the pipe after each
    // file is complete: 'B' for the backup, 'S' for the settings and 'C' for their copy.
    [[noreturn]] void SaveUntilKilled(int report, uint32_t first)
    {
        for (uint32_t n = first;; ++n)
        {
            SetVersion(n);
            if (!Factory::Instance()->SaveScene(BackupFile))
                _exit(3);
            SaveKiller::Report(report, 'B', n);
            if (!GameSettings::Write())
                _exit(3);
            // The settings and their copy are written by one call: both are complete once it returns.
            SaveKiller::Report(report, 'S', n);
            SaveKiller::Report(report, 'C', n);
        }
    }

    void TearDown() override
    {
        GameFacts::ReturnProgress(&record);
        AppTest::TearDown();
    }

    CountRecord record;
    GameObject* marker = nullptr;
    std::string backupTemplate;
    std::string settingsTemplate;
};

// Zero means that nothing was reported. It cannot be mistaken for a version, since the children
// start counting at 1.
struct Versions
{
    uint32_t backup = 0;
    uint32_t settings = 0;
    uint32_t copy = 0;
};

// The numbers of the files the child completed, read after it died.
Versions ReadReports(const std::string& reports)
{
    return {SaveKiller::Last(reports, 'B'), SaveKiller::Last(reports, 'S'), SaveKiller::Last(reports, 'C')};
}

} // namespace

TEST_F(SaveKillTest, KilledAtAnyMomentOfASaveEveryFileIsTheOldOrTheNewAndWhole)
{
    std::mt19937 random(20261221);
    std::uniform_int_distribution<long> delayMicroseconds(0, 12000);
    // The version each file held after the last kill (all version 0 after SetUp).
    uint32_t observed[3] = {0, 0, 0};
    uint32_t next = 1;
    for (int kill = 0; kill < Kills; ++kill)
    {
        const long wait = delayMicroseconds(random);
        const SaveKiller::Outcome run = SaveKiller::Run([&](int report) { SaveUntilKilled(report, next); }, wait);
        ASSERT_TRUE(run.started) << "the pipe and the saving child were made";
        ASSERT_TRUE(run.killed) << "the saving child ended by itself with " << run.exitStatus;
        const Versions done = ReadReports(run.reports);

        // A file holds the last version this child reported complete (or, with none, what it held
        // before), or the one that was being written when the kill came.
        const struct
        {
            const std::string& path;
            uint32_t reported;
            std::string (SaveKillTest::*text)(uint32_t) const;
        } files[] = {{BackupFile, done.backup, &SaveKillTest::Backup},
                     {SettingsFile, done.settings, &SaveKillTest::Settings},
                     {SettingsCopy, done.copy, &SaveKillTest::Settings}};
        for (size_t i = 0; i < 3; ++i)
        {
            const auto& file = files[i];
            const std::string text = ScratchDirectory::Read(file.path);
            const uint32_t old = file.reported ? file.reported : observed[i];
            const uint32_t fresh = file.reported ? file.reported + 1 : next;
            const bool isOld = text == (this->*file.text)(old);
            const bool isNew = text == (this->*file.text)(fresh);
            ASSERT_TRUE(isOld || isNew)
                << file.path << " after kill " << kill << " (" << wait << " us) is neither version " << old
                << " nor " << fresh << ", " << text.size() << " bytes";
            observed[i] = isNew ? fresh : old;
            XMLSerializer reader(ISerializer::Reading);
            ASSERT_TRUE(reader.LoadFile(file.path.c_str())) << file.path << " parses";
        }
        next = std::max({observed[0], observed[1], observed[2], next}) + 1;
    }
    EXPECT_GT(next, static_cast<uint32_t>(Kills)) << "the children got saves done between the kills";
    // Kills came in the middle of writing each kind of file.
    int backupsCut = 0;
    int settingsCut = 0;
    for (const auto& entry : fs::directory_iterator("./data/Scenes"))
    {
        const std::string name = entry.path().filename().string();
        if (AtomicFile::IsTemporaryName(name))
            ++(name.rfind(".Scene_backup.xml", 0) == 0 ? backupsCut : settingsCut);
    }
    RecordProperty("BackupWritesCut", backupsCut);
    RecordProperty("SettingsWritesCut", settingsCut);
    RecordProperty("Versions", static_cast<int>(next));
    EXPECT_GT(backupsCut, 0);
    EXPECT_GT(settingsCut, 0);

    // The next start of the game: it runs a frame and quits.
    platform->QueueAtFrame(platform->PumpCount(), PlatformMessage::Closed());
    Run();
    EXPECT_NE(log.find(", left by a save that was interrupted"), std::string::npos) << "said so";
    for (const auto& entry : fs::directory_iterator("./data/Scenes"))
        EXPECT_FALSE(AtomicFile::IsTemporaryName(entry.path().filename().string()))
            << entry.path() << " survived the next start";
}

} // namespace Testing
