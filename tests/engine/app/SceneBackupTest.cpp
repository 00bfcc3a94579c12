#include "support/AppTest.h"
#include "support/TestFacts.h"

#include "engine/core/Console.h"
#include "engine/objects/Scene.h"

#include <filesystem>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

class SceneBackupTest : public AppTest
{
  protected:
    void RunTwoFrames()
    {
        platform->QueueAtFrame(platform->PumpCount() + 1, PlatformMessage::Closed());
        Run();
    }
};

} // namespace

// The backup of a real scene is what a player falls back on: a run of a first scene that loaded
// nothing (missing, empty, damaged, or without a space) leaves it as it was, and says so.
TEST_F(SceneBackupTest, ARunThatLoadedNothingKeepsTheBackupOfTheLastRealScene)
{
    const std::string good = ScratchDirectory::Read("./data/Scenes/Playground.xml");
    ASSERT_GT(good.size(), 30000u);
    const struct
    {
        const char* name;
        const char* intro; // null: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"damaged", "<root><Spaces><Engine::Space>"},
        {"without a space", "<root><Spaces/></root>"},
    };
    for (const auto& c : cases)
    {
        scratch->Write(fs::path(TestFacts::BackupScene).relative_path().string(), good);
        if (c.intro)
            scratch->Write(fs::path(TestFacts::FirstScene).relative_path().string(), c.intro);
        else
            fs::remove(TestFacts::FirstScene);
        Console::BeginCapture();
        app->state = Application::Initialised;
        Scene::Instance()->currentPath.clear();
        Scene::Instance()->nextPath.clear();
        RunTwoFrames();
        EXPECT_EQ(ScratchDirectory::Read(TestFacts::BackupScene), good) << c.name;
        EXPECT_NE(log.find(std::string("No scene was loaded: ") + TestFacts::BackupScene),
                  std::string::npos)
            << c.name << ":\n"
            << log;
    }
}

TEST_F(SceneBackupTest, ARunOfARealSceneReplacesTheBackup)
{
    scratch->Write(fs::path(TestFacts::BackupScene).relative_path().string(), "<root/>");
    RunTwoFrames();
    const std::string backup = ScratchDirectory::Read(TestFacts::BackupScene);
    EXPECT_NE(backup.find("<Name value=\"Space_1\"/>"), std::string::npos) << backup.substr(0, 400);
    EXPECT_EQ(log.find("No scene was loaded"), std::string::npos);
}

} // namespace Testing
