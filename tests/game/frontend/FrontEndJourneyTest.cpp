#include "MenuTest.h"

#include "engine/app/Application.h"
#include "engine/app/GameSettings.h"
#include "engine/core/KeyCodes.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/Track.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/window/Window.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/DummyMenu.h"
#include "game/frontend/LevelProgress.h"
#include "game/frontend/LoadButton.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/MenuSounds.h"
#include "game/frontend/StartUp.h"
#include "game/player/PlayerController.h"

#include <filesystem>

using namespace Engine;

namespace Testing
{

namespace
{
constexpr const char* MainMenu = "./data/Scenes/MainMenu.xml";
constexpr const char* Prologue = "./data/Scenes/Prologue.xml";

GameObject* Find(const std::string& name)
{
    return Scene::Instance()->FindObject("Space_1/" + name);
}

const TransformComp* TransformOf(const std::string& name)
{
    const GameObject* object = Find(name);
    return object ? object->GetComponent<TransformComp>() : nullptr;
}
} // namespace

/// The front end driven as a player meets it: the shipped scenes, the mouse through the test backend,
/// scene changes followed as the scene loop follows them (the menu system told first).
class FrontEndJourneyTest : public MenuTest
{
  protected:
    /// Runs frames until the scene asks for another (at most `limit`), then loads it as the scene loop
    /// does. Returns the frames it took, or -1 when no change came.
    int UntilSceneChange(int limit)
    {
        for (int i = 1; i <= limit; ++i)
        {
            Frame();
            if (app->state == Application::Reload || app->state == Application::Quit)
            {
                FollowSceneChange();
                return i;
            }
        }
        return -1;
    }
    void FollowSceneChange()
    {
        Menu()->SceneEnded();
        if (app->state == Application::Quit)
            return;
        LoadSceneFile(Scene::Instance()->nextPath);
    }
    void HoverAndClick(float x, float y)
    {
        MoveMouseTo(x, y);
        Frames(3);
        ClickLeft();
    }
    /// A level of the branch stands in for one not merged here yet: a floor and the character.
    void EnsureLevel(const std::string& path)
    {
        if (std::filesystem::exists(path))
            return;
        const std::string player = ScratchDirectory::Read("./data/Scenes/Player.xml");
        const size_t from = player.find("<Engine::GameObject>");
        const size_t to = player.rfind("</Engine::GameObject>");
        ASSERT_NE(from, std::string::npos);
        scratch->Write(std::filesystem::path(path).relative_path().string(),
                       "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources><Spaces>"
                       "<Engine::Space><Name value=\"Space_1\"/><Layer value=\"0\"/><Children>" +
                           Object("Camera", 0.0f, 0.0f, 9.6f, 5.4f,
                                  "<Engine::Camera><Is_Enabled value=\"true\"/><Viewport "
                                  "value=\"./data/Viewports/Main.viewport\"/><Is_main value=\"true\"/>"
                                  "</Engine::Camera>") +
                           Object("Floor", 0.0f, -2.5f, 20.0f, 0.5f, SpriteXml() + BodyXml(20.0f, 0.5f)) +
                           player.substr(from, to + std::string("</Engine::GameObject>").size() - from) +
                           "</Children></Engine::Space></Spaces></root>");
    }
    /// A finished run of `level`: the character holding `feathers`, the ending flag as the end zone sets
    /// it, and a `Level1Hack` past its mark asking for the main menu, as the ending walk does.
    void FinishLevel(const std::string& level, int feathers, bool ending = true)
    {
        EnsureLevel(level);
        Scene::Instance()->currentPath.clear();
        LoadSceneFile(level);
        auto* character = Find("Player") ? Find("Player")->GetComponent<Game::PlayerController>() : nullptr;
        ASSERT_NE(character, nullptr) << level;
        for (int i = 0; i < feathers; ++i)
            character->GainFeather();
        // The end zone as the ending enters it: the flag, and the character's own mark.
        app->levelEnding = ending;
        character->SetEndZoneReached(ending);
        LoadSceneObjects(Object("EndMark", 70.0f, 0.0f, 1.0f, 1.0f,
                                "<Game::Level1Hack><FinalPos x=\"61\" y=\"0\"/></Game::Level1Hack>"));
        ASSERT_GT(UntilSceneChange(5), 0) << "the ending asked for the main menu";
        ASSERT_EQ(Scene::Instance()->currentPath, MainMenu);
    }
    /// Adds objects to the running scene's first space, initialised.
    void LoadSceneObjects(const std::string& objects)
    {
        const std::string file = scratch->Write("data/Scenes/extra_set.xml", "<root><Set>" + objects + "</Set></root>");
        for (GameObject* object : Game::MenuManager::LoadObjects(file, Scene::Instance()->spaces.front()))
            object->Initialize();
    }
    static std::string Settings() { return ScratchDirectory::Read(Game::StartUp::SettingsFile); }
};

TEST_F(FrontEndJourneyTest, SplashMenuOptionsCreditsAndPlayReachThePrologue)
{
    EnsureLevel(Prologue);
    LoadSceneFile(Game::StartUp::IntroScene);
    const auto* logo = Find("Logo")->GetComponent<Sprite>();
    Frames(30);
    EXPECT_GT(logo->Color.a, 0.1f) << "the logo fades in";
    EXPECT_LT(logo->Color.a, 0.9f);
    const int splashFrames = UntilSceneChange(400);
    EXPECT_GT(splashFrames, 120) << "the splash stays a while";
    ASSERT_EQ(Scene::Instance()->currentPath, MainMenu) << "the splash leads to the title menu";
    ASSERT_TRUE(Menu()->HasMainMenu());

    // Hover feedback: "Play" grows one frame after the cursor arrives.
    const float playWidth = TransformOf("Continue")->local.scaleX;
    MoveMouseTo(0.0f, 0.25f);
    Frames(3);
    EXPECT_GT(TransformOf("Continue")->local.scaleX, playWidth * 1.05f);
    EXPECT_FALSE(Find("Zulem1")->GetComponent<Game::LoadButton>()->IsEnabled()) << "a first run has no levels open";

    // Options: a larger window and back, then the volume moved.
    HoverAndClick(-1.35f, -1.25f);
    ASSERT_NE(Find("Options_Back"), nullptr) << Log();
    Window* window = WindowManager::Instance()->mainWindow;
    EXPECT_EQ(window->width, 960.0f);
    HoverAndClick(1.85f, 1.25f); // the right arrow
    HoverAndClick(2.65f, 1.25f); // apply
    EXPECT_EQ(window->width, 1280.0f);
    EXPECT_EQ(window->height, 720.0f);
    HoverAndClick(-1.15f, 1.25f); // the left arrow
    HoverAndClick(2.65f, 1.25f);
    EXPECT_EQ(window->width, 960.0f);
    MoveMouseTo(0.35f, -0.25f);
    Frames(3);
    PressLeft();
    Frame();
    MoveMouseTo(-0.4f, -0.25f); // a quarter of the slider from its left end
    Frames(3);
    ReleaseLeft();
    Frame();
    EXPECT_NEAR(AudioManager::Instance()->masterVolume, 0.25f, 0.02f);
    MoveMouseTo(0.35f, -1.0f); // the effects slider, at its middle
    Frames(3);
    PressLeft();
    Frame();
    MoveMouseTo(0.85f, -1.0f);
    Frames(3);
    ReleaseLeft();
    Frame();
    EXPECT_NEAR(AudioManager::Instance()->sfxVolume, 2.0f / 3.0f, 0.02f);
    HoverAndClick(0.0f, -1.95f); // back
    EXPECT_EQ(Find("Options_Back"), nullptr);
    EXPECT_EQ(Find("Options_Panel"), nullptr);

    // Credits roll up and close by themselves; a second time "Back" closes them at once.
    HoverAndClick(1.35f, -1.25f);
    ASSERT_NE(Find("Credits_Roll"), nullptr) << Log();
    const float rollStart = TransformOf("Credits_Roll")->local.translateY;
    Frames(400);
    ASSERT_NE(Find("Credits_Roll"), nullptr);
    EXPECT_GT(TransformOf("Credits_Roll")->local.translateY, rollStart + 2.0f) << "the names scroll up";
    int frames = 0;
    while (Find("Credits_Roll") && frames < 2000)
    {
        Frame();
        ++frames;
    }
    EXPECT_EQ(Find("Credits_Roll"), nullptr) << "the roll ends by itself";
    EXPECT_EQ(Find("Credits_Dim"), nullptr);
    HoverAndClick(1.35f, -1.25f);
    ASSERT_NE(Find("Credits_Roll"), nullptr);
    HoverAndClick(3.75f, -2.3f);
    EXPECT_EQ(Find("Credits_Roll"), nullptr) << "back leaves the credits";

    // Play: the character leaps off its ledge, then the Prologue starts.
    const float ledgeY = TransformOf("Player")->local.translateY;
    HoverAndClick(0.0f, 0.25f);
    Frames(10);
    EXPECT_NE(TransformOf("Player")->local.translateY, ledgeY) << "the character leaps";
    ASSERT_GT(UntilSceneChange(600), 0);
    EXPECT_EQ(Scene::Instance()->currentPath, Prologue);
    Frame();
    EXPECT_NE(Find("Player"), nullptr) << "the Prologue's first frame has the character";
    EXPECT_FALSE(Menu()->IsPaused()) << "and it plays";
    EXPECT_TRUE(platform->MessageBoxes().empty()) << platform->MessageBoxes().front().text;
}

TEST_F(FrontEndJourneyTest, AFinishedLevelIsWrittenAtOnceAndTheMenuShowsItAfterARestart)
{
    FinishLevel(Prologue, 2);
    EXPECT_TRUE(Menu()->progress.IsUnlocked(1));
    EXPECT_FALSE(Menu()->progress.IsUnlocked(2));
    const std::string written = Settings();
    EXPECT_NE(written.find("<Levels_Unlocked value=\"1\"/>"), std::string::npos) << written;
    EXPECT_NE(written.find("<Feethers value=\"2\"/>"), std::string::npos) << written;

    // A new run of the program: the file is all that is left.
    TearDown();
    SetUp();
    scratch->Write("data/Scenes/game_config.xml", written);
    GameSettings::Read();
    LoadSceneFile(MainMenu);
    Frames(3);
    const auto* continueButton = Find("Continue")->GetComponent<Game::LoadButton>();
    EXPECT_EQ(continueButton->path, "./data/Scenes/Level1.xml") << "Continue resumes at the next level";
    EXPECT_TRUE(Find("Zulem1")->GetComponent<Game::LoadButton>()->IsEnabled());
    EXPECT_FALSE(Find("Zulem2")->GetComponent<Game::LoadButton>()->IsEnabled());
    EXPECT_EQ(Find("Zulem1")->GetComponent<Sprite>()->Color.r, 1.0f) << "an open level is drawn in full";
    EXPECT_EQ(Find("Zulem2")->GetComponent<Sprite>()->Color.r, Game::DummyMenu::LockedShade)
        << "a locked one is shaded";
    EXPECT_EQ(Menu()->progress.savedFeathers, 2u);
}

TEST_F(FrontEndJourneyTest, EachLevelUnlocksWhatFollowsAndTheLastShowsTheCredits)
{
    const struct
    {
        const char* level;
        int feathers;
        bool one, two, credits;
        unsigned kept;
    } cases[] = {
        {"./data/Scenes/Prologue.xml", 1, true, false, false, 1},
        {"./data/Scenes/Level1.xml", 0, true, true, false, 1}, // fewer feathers never lower the count
        {"./data/Scenes/Level2.xml", 3, true, true, true, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        FinishLevel(c.level, c.feathers);
        EXPECT_EQ(Menu()->progress.IsUnlocked(1), c.one);
        EXPECT_EQ(Menu()->progress.IsUnlocked(2), c.two);
        EXPECT_EQ(Menu()->progress.savedFeathers, c.kept);
        EXPECT_NE(Settings().find("<Feethers value=\"" + std::to_string(c.kept) + "\"/>"), std::string::npos);
        // The ending flag clears as the menu's character lands; then the menu answers.
        app->levelEnding = false;
        Frames(3);
        EXPECT_EQ(Find("Credits_Roll") != nullptr, c.credits);
    }
}

// With both levels open: the title's Sandbox button, Escape in the sandbox, its pause menu's "Main
// menu", then a level button of the title menu starts that level (twice round, each level once).
TEST_F(FrontEndJourneyTest, TheLevelButtonsAnswerAfterTheSandboxsPauseMenuLedBackToTheTitle)
{
    Menu()->progress.SetUnlocked(1, true);
    Menu()->progress.SetUnlocked(2, true);
    const struct
    {
        const char* button;
        const char* level;
    } cases[] = {{"Zulem1", "./data/Scenes/Level1.xml"}, {"Zulem2", "./data/Scenes/Level2.xml"}};
    Scene::Instance()->currentPath.clear();
    LoadSceneFile(MainMenu);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        Frames(3);
        MoveMouseOver(*Find("Sandbox"));
        Frames(3);
        ClickLeft();
        ASSERT_GT(UntilSceneChange(600), 0);
        ASSERT_EQ(Scene::Instance()->currentPath, "./data/Scenes/Sandbox.xml");
        Frames(10);
        TapKey(Key::Escape);
        GameObject* mainMenu = nullptr;
        for (GameObject* object : Menu()->pauseObjects)
            if (object->name == "Pause_MainMenu")
                mainMenu = object;
        ASSERT_NE(mainMenu, nullptr) << "the pause menu is up";
        MoveMouseOver(*mainMenu);
        Frames(3);
        ClickLeft();
        ASSERT_GT(UntilSceneChange(5), 0);
        ASSERT_EQ(Scene::Instance()->currentPath, Game::StartUp::MainMenuBackupScene);
        Frames(3);
        MoveMouseOver(*Find(c.button));
        Frames(3);
        ClickLeft();
        const int framesToLevel = UntilSceneChange(600);
        ASSERT_GT(framesToLevel, 0) << "the level button answers";
        EXPECT_EQ(Scene::Instance()->currentPath, c.level);
        Scene::Instance()->currentPath.clear();
        LoadSceneFile(MainMenu);
    }
}

// The title's first bird leads Level 2's ending back to the menu and clears the level-ending flag in
// that same frame: the finish counts all the same, because the character reached the end zone.
TEST_F(FrontEndJourneyTest, TheEndingLedByTheBirdsCountsThoughTheyClearTheEndingFlag)
{
    const std::string level = "./data/Scenes/Level2.xml";
    EnsureLevel(level);
    Scene::Instance()->currentPath.clear();
    LoadSceneFile(level);
    auto* character = Find("Player") ? Find("Player")->GetComponent<Game::PlayerController>() : nullptr;
    ASSERT_NE(character, nullptr);
    character->SetEndZoneReached(true);
    character->SetEndReached(true);
    app->levelEnding = true;
    // The first bird a step short of where it turns back to the menu (the shipped level's, or one
    // like it in the stand-in level).
    if (!Find("Bird1"))
        LoadSceneObjects(Object("Bird1", 0.0f, 4.0f, 0.8f, 0.8f,
                                SpriteXml() + "<Engine::StateMachine><InitState value=\"Game::BirdsAnimMenu\"/>"
                                              "<States><Game::BirdsAnimMenu><Count value=\"0\"/>"
                                              "</Game::BirdsAnimMenu></States></Engine::StateMachine>"));
    ASSERT_NE(Find("Bird1"), nullptr);
    Find("Bird1")->GetComponent<TransformComp>()->local.translateX = 74.99f;
    ASSERT_GT(UntilSceneChange(5), 0) << "the bird led to the main menu";
    ASSERT_EQ(Scene::Instance()->currentPath, MainMenu);
    EXPECT_TRUE(Menu()->progress.IsUnlocked(1) && Menu()->progress.IsUnlocked(2));
    EXPECT_NE(Log().find("Finished ./data/Scenes/Level2.xml"), std::string::npos) << Log();
    app->levelEnding = false;
    Frames(3);
    EXPECT_NE(Find("Credits_Roll"), nullptr) << "the credits roll after the last level";
}

TEST_F(FrontEndJourneyTest, LeavingALevelWithoutItsEndingUnlocksNothing)
{
    const struct
    {
        const char* name;
        const char* scene;
        bool ending;
    } cases[] = {
        {"the pause menu's way out", Prologue, false},
        {"the splash", Game::StartUp::IntroScene, true},
        {"the sandbox", "./data/Scenes/Sandbox.xml", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scene::Instance()->currentPath = c.scene;
        Scene::Instance()->nextPath = MainMenu;
        app->levelEnding = c.ending;
        Menu()->SceneEnded();
        EXPECT_FALSE(Menu()->progress.IsUnlocked(1));
        EXPECT_FALSE(std::filesystem::exists(Game::StartUp::SettingsFile)) << "nothing is written";
    }
    app->levelEnding = false;
}

TEST_F(FrontEndJourneyTest, ALevelFinishedFromItsCheckpointCountsForThatLevel)
{
    EnsureLevel("./data/Scenes/Level1.xml");
    LoadSceneFile("./data/Scenes/Level1.xml");
    ASSERT_NE(Find("Player"), nullptr);
    Find("Player")->GetComponent<Game::PlayerController>()->SetEndZoneReached(true);
    Scene* scene = Scene::Instance();
    scene->SetFallback(Game::LevelProgress::CheckpointScene, "./data/Scenes/Level1.xml");
    scene->currentPath = Game::LevelProgress::CheckpointScene;
    scene->nextPath = MainMenu;
    app->levelEnding = true;
    Menu()->SceneEnded();
    EXPECT_TRUE(Menu()->progress.IsUnlocked(1) && Menu()->progress.IsUnlocked(2));
    EXPECT_NE(Settings().find("<Levels_Unlocked value=\"2\"/>"), std::string::npos);
    app->levelEnding = false;
}

} // namespace Testing

namespace Testing
{

// A button's hover feedback comes with the hover sound, its click with the click sound; a picture of a
// menu level (no feedback) stays silent.
TEST_F(MenuTest, AButtonThatShowsItsHoverSoundsItAndALabelDoesNot)
{
    if (!AudioManager::Instance()->system)
        GTEST_SKIP() << "no audio device";
    LoadScene(Object("Label", -2.0f, 0.0f, 2.0f, 0.6f,
                     SpriteXml() + "<Game::ExtenderButton>" + Value("Alpha", "0") +
                         "<Scale x=\"1\" y=\"1\"/></Game::ExtenderButton>") +
              Object("Go", 2.0f, 0.0f, 2.0f, 0.6f,
                     SpriteXml() + "<Game::LoadButton>" + Value("Path", "./data/Scenes/Saved.xml") +
                         "</Game::LoadButton>"));
    const auto listed = [](const char* path)
    {
        for (const Track* track : AudioManager::Instance()->tracks)
            if (track->fileName == path)
                return true;
        return false;
    };
    MoveMouseTo(-2.0f, 0.0f);
    Frames(3);
    ClickLeft();
    EXPECT_FALSE(listed(Game::MenuSounds::HoverTrack)) << "the label hovers silently";
    EXPECT_FALSE(listed(Game::MenuSounds::ClickTrack));
    MoveMouseTo(2.0f, 0.0f);
    Frames(3);
    EXPECT_TRUE(listed(Game::MenuSounds::HoverTrack)) << "the button's hover is heard";
    EXPECT_FALSE(listed(Game::MenuSounds::ClickTrack));
    ClickLeft();
    EXPECT_TRUE(listed(Game::MenuSounds::ClickTrack)) << "and its click";
}

} // namespace Testing
