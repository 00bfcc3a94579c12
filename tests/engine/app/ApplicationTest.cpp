/*
 * Runs the whole application on a scripted platform and checks how frames, scene changes, quitting
 * and pausing fit together. Messages are queued for a given frame, and a hook in the scripted
 * scenes reacts from inside a running frame. The tests then read the application state, the frame
 * statistics, the log and the saved backup. Some call Run for a full session; others call
 * RunFrames directly to look at the state that the frame loop leaves behind.
 */
#include "support/AppTest.h"
#include "support/TestFacts.h"

#include "engine/window/FrameRateController.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/app/MenuSystem.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/window/WindowManager.h"

#include <filesystem>

using namespace Engine;

namespace Testing
{

class ApplicationTest : public AppTest
{
};

TEST_F(ApplicationTest, FirstStartLoadsTheIntroAndAClosedWindowQuitsWithABackup)
{
    // Frames given to QueueAtFrame count from 0, so a window closed at frame 3 gives frames 0, 1,
    // 2 and 3, which is the count of 4 expected below.
    platform->QueueAtFrame(3, PlatformMessage::Closed());
    Run();
    EXPECT_EQ(app->state, Application::Quit);
    EXPECT_NE(log.find("Preparing Demo scene."), std::string::npos);
    EXPECT_EQ(app->stats.Frames(), 4u) << "the frame in which the window closed still finishes";
    EXPECT_NEAR(app->stats.AverageFrameMs(), 1000.0 / 60.0, 1e-3) << "each frame is held to 1/60 s";
    EXPECT_NE(log.find("Frame stats: frames=4 avg_ms=16.67 p99_ms=16.67 | Factory="), std::string::npos)
        << log;
    const std::string backup = ScratchDirectory::Read("./data/Scenes/Scene_backup.xml");
    EXPECT_NE(backup.find("<Name value=\"Space_1\"/>"), std::string::npos) << "the intro scene was saved:\n"
                                                                           << backup;
    EXPECT_EQ(Scene::Instance()->currentPath, TestFacts::BackupScene);
    EXPECT_TRUE(std::filesystem::exists("./data/Scenes/game_config.xml"))
        << "settings are written on an orderly quit";
    EXPECT_LT(platform->CursorCounter(), 0) << "the cursor is hidden while frames run";
}

TEST_F(ApplicationTest, ASceneChangeTakesEffectAfterTheFrameWithTheBackupWrittenFirst)
{
    const std::string first = WriteScene("first.xml", ScriptedSpace("First"));
    const std::string second = WriteScene("second.xml", ScriptedSpace("Second"));
    Scene::Instance()->nextPath = first;
    uint64_t requestedAt = 0;
    // This has to be sampled while the second scene runs, because quitting writes a backup again
    // and would replace the one made at the scene change.
    bool backupHeldFirst = false;
    Scripted::hook = [&](Scripted&)
    {
        Scene* scene = Scene::Instance();
        // PumpCount has already counted the current frame's pump, so 3 means the third frame. The
        // test on requestedAt keeps the request from being made twice.
        if (scene->FindSpace("First") && requestedAt == 0 && platform->PumpCount() == 3)
        {
            requestedAt = platform->PumpCount();
            scene->nextPath = second;
            app->state = Application::Reload;
        }
        else if (scene->FindSpace("Second") && !backupHeldFirst)
        {
            backupHeldFirst =
                ScratchDirectory::Read(TestFacts::BackupScene).find("First") != std::string::npos;
            // The run is closed from within the second scene, so reaching this point also shows
            // that the change took place.
            platform->Queue(PlatformMessage::Closed());
        }
    };
    Run();
    // If the hook had not made its request, the checks after this one would say nothing about a
    // scene change.
    ASSERT_EQ(requestedAt, 3u);
    EXPECT_TRUE(backupHeldFirst) << "the old scene was saved before the new one was read";
    EXPECT_EQ(Scene::Instance()->FindSpace("First"), nullptr);
    EXPECT_NE(Scene::Instance()->FindSpace("Second"), nullptr);
}

TEST_F(ApplicationTest, TheRequestingFrameStillDrawsAndPlays)
{
    const std::string first = WriteScene("first.xml", ScriptedSpace("First"));
    Scene::Instance()->nextPath = first;
    Scripted::hook = [&](Scripted&)
    {
        // The request is made in the second frame, from within its logic update. The close message
        // queued with it is a stop for a loop that wrongly ran on into another frame.
        if (platform->PumpCount() == 2)
        {
            Scene::Instance()->nextPath = first;
            app->state = Application::Reload;
            platform->Queue(PlatformMessage::Closed());
        }
    };
    // Run would act on the Reload state and load the scene again. Loading by hand and calling
    // RunFrames alone leaves that state in place to be checked.
    app->state = Application::Initialised;
    Scene::Instance()->Load();
    app->state = Application::Running;
    app->RunFrames();
    EXPECT_EQ(app->state, Application::Reload) << "state is only tested at the end of the frame";
    // Two updates for each of the three systems: the second frame counts in full, although Reload
    // was set in the middle of it.
    EXPECT_EQ(app->stats.Updates(FrameStats::LogicManager), 2u);
    EXPECT_EQ(app->stats.Updates(FrameStats::GraphicsManager), 2u);
    EXPECT_EQ(app->stats.Updates(FrameStats::AudioManager), 2u);
}

TEST_F(ApplicationTest, F1OpensTheMainMenuBackupOnceAndIsIgnoredThere)
{
    WriteScene("data/Scenes/MainMenu_Sadovi_backup_Last_WithJumping_WithAllSetted.xml",
               ScriptedSpace("Menu"));
    int menuFrames = 0;
    Scripted::hook = [&](Scripted&)
    {
        ++menuFrames;
        if (menuFrames == 1)
            platform->Press(Key::F1); // already in the menu: nothing happens
        // The message is queued during the fourth menu frame and taken in by the fifth, which
        // still finishes; hence the 5 expected below.
        if (menuFrames == 4)
            platform->Queue(PlatformMessage::Closed());
    };
    // The key is released again at frame 2, so that the press made inside the menu is a new one
    // and not a key still held from the intro.
    platform->QueueAtFrame(1, PlatformMessage::Key(MessageKind::KeyDown, Key::F1));
    platform->QueueAtFrame(2, PlatformMessage::Key(MessageKind::KeyUp, Key::F1));
    Run();
    EXPECT_EQ(menuFrames, 5) << "the menu scene ran on without reloading itself until the window closed";
    size_t preparations = 0;
    // Counts the scene loads in the log: one for the first scene and one for the menu. A third
    // would mean that F1 had reloaded the menu from within itself.
    for (size_t at = log.find("Preparing Demo scene."); at != std::string::npos;
         at = log.find("Preparing Demo scene.", at + 1))
        ++preparations;
    EXPECT_EQ(preparations, 2u);
}

TEST_F(ApplicationTest, AltF4QuitsButF4AloneDoesNot)
{
    // F4 goes down alone at frame 1 and must have no effect. Alt then goes down at frame 4 and is
    // still held when F4 follows at frame 6, so frames 0 to 6 run, seven in number. Had F4 alone
    // quit the game, the count would be 2.
    platform->QueueAtFrame(1, PlatformMessage::Key(MessageKind::KeyDown, Key::F4));
    platform->QueueAtFrame(2, PlatformMessage::Key(MessageKind::KeyUp, Key::F4));
    platform->QueueAtFrame(4, PlatformMessage::Key(MessageKind::SystemKeyDown, Key::Alt));
    platform->QueueAtFrame(6, PlatformMessage::Key(MessageKind::SystemKeyDown, Key::F4));
    Run();
    EXPECT_EQ(app->state, Application::Quit);
    EXPECT_EQ(app->stats.Frames(), 7u);
    EXPECT_TRUE(std::filesystem::exists(TestFacts::BackupScene));
}

// A quit and a scene change asked for in the same frame: the game quits from the scene it was in,
// whichever of them the frame saw first, and the next scene is never loaded.
TEST_F(ApplicationTest, AQuitWinsOverASceneChangeOfTheSameFrame)
{
    enum class Quit
    {
        WindowClosed,
        AltF4,
        Signal,     // arrives while the frame runs, after its messages were taken
        QuitThenF1, // a quit button, and F1 held in the same frame
    };
    const struct
    {
        const char* name;
        Quit quit;
    } cases[] = {{"the window closed", Quit::WindowClosed},
                 {"Alt+F4", Quit::AltF4},
                 {"a quit signal during the frame", Quit::Signal},
                 {"a quit button with F1 pressed", Quit::QuitThenF1}};
    const std::string first = WriteScene("first.xml", ScriptedSpace("First"));
    const std::string second = WriteScene("second.xml", ScriptedSpace("Second"));
    WriteScene("data/Scenes/MainMenu_Sadovi_backup_Last_WithJumping_WithAllSetted.xml", ScriptedSpace("Menu"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one application, and the previous one left the window closed and a scene
        // path behind, so the starting state is set up again.
        WindowManager::Instance()->windowOpen = true;
        Scene::Instance()->currentPath.clear();
        Scene::Instance()->nextPath = first;
        app->state = Application::Initialised;
        // The conflict falls in the third frame of this case. QueueAtFrame counts from 0 while
        // PumpCount already includes the current pump, so messages for that frame are queued at
        // one less: from a count of 0, the hook acts at 3 and the messages go to frame 2.
        const uint64_t at = platform->PumpCount() + 3;
        if (c.quit == Quit::WindowClosed)
            platform->QueueAtFrame(at - 1, PlatformMessage::Closed());
        if (c.quit == Quit::AltF4)
        {
            platform->QueueAtFrame(at - 1, PlatformMessage::Key(MessageKind::SystemKeyDown, Key::Alt));
            platform->QueueAtFrame(at - 1, PlatformMessage::Key(MessageKind::SystemKeyDown, Key::F4));
        }
        if (c.quit == Quit::QuitThenF1)
            platform->QueueAtFrame(at - 1, PlatformMessage::Key(MessageKind::KeyDown, Key::F1));
        bool secondRan = false;
        Scripted::hook = [&](Scripted&)
        {
            Scene* scene = Scene::Instance();
            secondRan = secondRan || scene->FindSpace("Second") || scene->FindSpace("Menu");
            // Whatever the game did instead of quitting, the run ends.
            if (secondRan || platform->PumpCount() > at + 30)
            {
                platform->Queue(PlatformMessage::Closed());
                return;
            }
            if (platform->PumpCount() != at)
                return;
            // Here the quit comes from the scene itself and the competing scene change from the F1
            // message. In the other cases it is the reverse: the scene asks for the change, and
            // the quit arrives from outside.
            if (c.quit == Quit::QuitThenF1)
                app->state = Application::Quit;
            else
            {
                scene->nextPath = second;
                app->state = Application::Reload;
            }
            // Requested after Reload was set, so this quit is the later of the two and still has
            // to win.
            if (c.quit == Quit::Signal)
                platform->RequestQuit();
        };
        // The log grows over the cases, so the search below is confined to what this case added.
        const size_t logBefore = Console::Captured().size();
        Run();
        EXPECT_EQ(app->state, Application::Quit);
        EXPECT_FALSE(secondRan) << "the next scene ran";
        const std::string turns = log.substr(logBefore);
        // Equal first and last positions mean that the line occurs no more than once.
        EXPECT_EQ(turns.find("Preparing Demo scene."), turns.rfind("Preparing Demo scene."))
            << "one scene ran, and no other was loaded after it";
        // A game that missed the quit would run on until the hook stops it past at + 30, well
        // beyond this bound.
        EXPECT_LT(platform->PumpCount(), at + 5) << "the game quit at the end of that frame";
        EXPECT_NE(ScratchDirectory::Read(TestFacts::BackupScene).find("First"), std::string::npos)
            << "the backup is of the scene that was running";
        // Messages not yet delivered and keys still held would otherwise carry over into the next
        // case, where a held Alt could turn F4 into a quit.
        platform->DropScript();
        platform->Release(Key::Alt);
        platform->Release(Key::F4);
        platform->Release(Key::F1);
    }
}

TEST_F(ApplicationTest, PauseFreezesLogicAndPhysicsOnly)
{
    // The enabled menu is what pauses the game here. The window closes at frame 4, so the systems
    // that keep running are updated five times, in frames 0 to 4.
    app->GetMenuSystem()->SetEnabled(true);
    platform->QueueAtFrame(4, PlatformMessage::Closed());
    app->state = Application::Running;
    app->RunFrames();
    EXPECT_EQ(app->stats.Updates(FrameStats::LogicManager), 0u);
    EXPECT_EQ(app->stats.Updates(FrameStats::PhysicsManager), 0u);
    for (auto slot : {FrameStats::Factory, FrameStats::WindowManager, FrameStats::InputManager,
                      FrameStats::MenuManager, FrameStats::GraphicsManager, FrameStats::AudioManager})
        EXPECT_EQ(app->stats.Updates(slot), 5u) << FrameStats::SlotName(slot);
}

TEST_F(ApplicationTest, AMainMenuKeepsLogicRunningWhilePausedAndTheEndingSkipsTheMenu)
{
    MenuSystem* menu = app->GetMenuSystem();
    menu->SetEnabled(true);
    Scripted holder;
    // The menu just has to point at some component; an empty one is enough to count as a main
    // menu.
    menu->mainMenu = &holder;
    app->levelEnding = true;
    platform->QueueAtFrame(2, PlatformMessage::Closed());
    app->state = Application::Running;
    app->RunFrames();
    // The holder lives on this function's stack, so the menu must let go of it before the test
    // returns.
    menu->mainMenu = nullptr;
    // Three updates for frames 0 to 2, where the enabled menu without a main menu gave 0 in the
    // test before.
    EXPECT_EQ(app->stats.Updates(FrameStats::LogicManager), 3u);
    EXPECT_EQ(app->stats.Updates(FrameStats::PhysicsManager), 3u);
    EXPECT_EQ(app->stats.Updates(FrameStats::MenuManager), 0u);
}

TEST_F(ApplicationTest, ABrokenFirstSceneIsReportedAndTheGameRunsOn)
{
    // The elements are left unclosed, so the parser has to refuse the first scene, which Run loads
    // when no other path was set.
    scratch->Write("data/Scenes/Intro.xml", "<root><Spaces><Engine::Space>");
    platform->QueueAtFrame(2, PlatformMessage::Closed());
    Run();
    // Stops the test here when there is no message box, since the next line reads the first one.
    ASSERT_FALSE(platform->MessageBoxes().empty());
    EXPECT_EQ(platform->MessageBoxes()[0].text, "No valid XML format!\n./data/Scenes/Intro.xml");
    EXPECT_EQ(app->state, Application::Quit);
}

} // namespace Testing
