// The engine runs whatever game tells it its facts: the scene it opens on, the file the scene that
// ran is saved to, the scene F1 opens, the settings file; without them it does without.
#include "support/AppTest.h"
#include "support/TestFacts.h"

#include "engine/app/GameFacts.h"
#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"

#include <filesystem>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

class GameFactsTest : public AppTest
{
  protected:
    void TearDown() override
    {
        AppTest::TearDown();
        GameFacts::Install(TestFacts::Facts());
    }

    /// Runs from the first scene: F1 on its third frame, then the window closes on the scene F1 opened
    /// (or, when F1 opens nothing, on the tenth frame). Returns the names of the spaces run, in order.
    std::vector<std::string> RunWithF1()
    {
        std::vector<std::string> ran;
        int frames = 0;
        Scripted::hook = [&](Scripted& driver)
        {
            const std::string space = driver.owner->GetRoot()->name;
            if (ran.empty() || ran.back() != space)
                ran.push_back(space);
            ++frames;
            if (frames == 3)
                platform->Queue(PlatformMessage::KeyStroke(true, Key::F1, false));
            if (space == "Menu" || frames == 10)
                platform->Queue(PlatformMessage::Closed());
        };
        Run();
        return ran;
    }
};

} // namespace

TEST_F(GameFactsTest, TheGameNamesItsFirstSceneItsBackupItsMenuSceneAndItsSettings)
{
    fs::remove(TestFacts::BackupScene);
    fs::remove(TestFacts::SettingsFile);
    const std::string first = WriteScene("own_first.xml", ScriptedSpace("First"));
    const std::string menu = WriteScene("own_menu.xml", ScriptedSpace("Menu"));
    GameFacts::Install({first, "./own_backup.xml", menu, ".", "./own_settings.xml", ""});

    EXPECT_EQ(RunWithF1(), (std::vector<std::string>{"First", "Menu"}));
    EXPECT_EQ(Scene::Instance()->currentPath, "./own_backup.xml");
    EXPECT_NE(ScratchDirectory::Read("./own_backup.xml").find("<Name value=\"Menu\"/>"), std::string::npos)
        << "the scene that ran last is saved where the game said";
    EXPECT_NE(ScratchDirectory::Read("./own_settings.xml").find("<MasterVolume"), std::string::npos);
    EXPECT_FALSE(fs::exists(TestFacts::BackupScene)) << "no other game's files are written";
    EXPECT_FALSE(fs::exists(TestFacts::SettingsFile));
}

TEST_F(GameFactsTest, WithoutABackupAMenuSceneOrASettingsFileTheEngineDoesWithout)
{
    fs::remove(TestFacts::BackupScene);
    fs::remove(TestFacts::SettingsFile);
    GameFacts::Install({WriteScene("own_first.xml", ScriptedSpace("First")), "", "", "", "", ""});

    EXPECT_EQ(RunWithF1(), (std::vector<std::string>{"First"})) << "F1 opens nothing";
    EXPECT_EQ(app->state, Application::Quit);
    EXPECT_FALSE(fs::exists(TestFacts::BackupScene));
    EXPECT_FALSE(fs::exists(TestFacts::SettingsFile));
    EXPECT_EQ(log.find("No scene was loaded"), std::string::npos) << log;
}

} // namespace Testing
