/*
 * Checks the main menu from its level locks to the full program loop. Most tests load a small menu
 * made of XML pieces after setting the unlock flags, then hover, click or press Escape and look at
 * the buttons, the application state, the next scene's path and the message boxes. Two tests load
 * the shipped menu to check drawing on the sky and the change of pointer, and the last two cover
 * settings across a restart and a run from splash to quit. The unlock flags live in the menu
 * manager's progress and must be set before the scene is loaded.
 */
#include "MenuTest.h"

#include "engine/app/Application.h"
#include "engine/app/GameSettings.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/resources/Texture.h"
#include "engine/window/WindowManager.h"
#include "game/drawing/BrushSelector.h"
#include "game/frontend/DummyMenu.h"
#include "game/frontend/LoadButton.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StartUp.h"
#include "game/player/PlayerController.h"

using namespace Engine;

namespace Testing
{

namespace
{
// Without a texture of its own the button keeps the plain one from SpriteXml, which the padlock
// test uses to recognise an open level.
std::string LevelButton(const std::string& name, float x, float y, const std::string& path)
{
    return Object(name, x, y, 2.0f, 0.6f,
                  SpriteXml() + "<Game::LoadButton>" + Value("Path", path) + "</Game::LoadButton>");
}

// The main menu of the tests: the controller, three level buttons and an options opener.
std::string MainMenu()
{
    return Object("Menu", 0.0f, 0.0f, 1.0f, 1.0f, "<Game::DummyMenu/>") +
           LevelButton("Continue", 0.0f, 1.0f, "./data/Scenes/Saved.xml") +
           LevelButton("Zulem1", -2.0f, 0.0f, "./data/Scenes/One.xml") +
           LevelButton("Zulem2", 2.0f, 0.0f, "./data/Scenes/Two.xml") +
           Object("Options", 0.0f, -1.0f, 2.0f, 0.6f,
                  SpriteXml() + "<Game::ExtenderButton>" + Value("Path", "./data/Scenes/test_options.xml") +
                      "</Game::ExtenderButton>");
}

// Looks the button up on every call, because Unlock loads a new scene and a pointer into the old
// one would be stale.
Game::LoadButton* Button(const std::string& name)
{
    return Scene::Instance()->FindObject("Space_1/" + name)->GetComponent<Game::LoadButton>();
}
} // namespace

class MainMenuTest : public MenuTest
{
  protected:
    // Writes the files the menu's buttons point to. The "Back" button of the options scene is a
    // Destroyer naming "Options" as its creator, which ties it to the opener in MainMenu.
    void SetUp() override
    {
        MenuTest::SetUp();
        scratch->Write("data/Scenes/test_options.xml",
                       "<root><Set>" +
                           Object("Back", 0.0f, -2.0f, 2.0f, 0.6f,
                                  SpriteXml() + "<Game::ExtenderButton>" + Value("Destroyer", "true") +
                                      Value("CreatorName", "Options") + "</Game::ExtenderButton>") +
                           "</Set></root>");
        // Empty but well-formed scenes are enough: a click on a button can then reach the Reload
        // state, where a missing or broken file would bring up an error box instead.
        for (const char* level : {"Saved", "One", "Two", "Prologue", "Level1"})
            scratch->Write(std::string("data/Scenes/") + level + ".xml", "<root/>");
    }
    // Sets the progress first, then loads the menu and runs one frame, so that the menu's
    // controller finds the flags in place when it sets up its buttons. Calling it again in one
    // test starts over with a new menu.
    void Unlock(bool one, bool two)
    {
        Menu()->progress.SetUnlocked(1, one);
        Menu()->progress.SetUnlocked(2, two);
        Scene::Instance()->currentPath.clear();
        LoadScene(MainMenu());
        Frame();
    }
    void HoverAndClick(float x, float y)
    {
        MoveMouseTo(x, y);
        Frames(2);
        ClickLeft();
        // The pointer is parked in the top left corner, away from all the buttons, so the next
        // call enters its button afresh.
        MoveMouseTo(-4.5f, 2.6f);
        Frames(2);
    }
};

TEST_F(MainMenuTest, ALockedLevelShowsItsPadlockAndUnderTheMouseWhatOpensIt)
{
    // Returns the texture name with the red part of the tint. A red of 1 means the picture is
    // shown at full brightness, while a locked level is darkened to LockedShade.
    const auto look = [](const char* name)
    {
        const Sprite* sprite = Scene::Instance()->FindObject(std::string("Space_1/") + name)->GetComponent<Sprite>();
        const auto texture = sprite->Texture.lock();
        return std::make_pair(texture ? texture->name : std::string(), sprite->Color.r);
    };
    Unlock(true, false);
    MoveMouseTo(-4.5f, 2.6f);
    Frames(2);
    EXPECT_EQ(look("Zulem1"), std::make_pair(std::string("./data/Textures/Basic.png"), 1.0f)) << "open: as placed";
    // The texture arrays count from 0, so index 1 belongs to the second level.
    EXPECT_EQ(look("Zulem2"), std::make_pair(std::string(Game::DummyMenu::LockedTextures[1]),
                                             Game::DummyMenu::LockedShade));
    // Hovering changes only the look: the hint replaces the padlock at full brightness, and the
    // button itself stays disabled.
    MoveMouseTo(2.0f, 0.0f);
    Frames(2);
    EXPECT_EQ(look("Zulem2"), std::make_pair(std::string(Game::DummyMenu::HintTextures[1]), 1.0f))
        << "under the mouse it says what opens it";
    EXPECT_FALSE(Button("Zulem2")->IsEnabled()) << "and stays shut";
    MoveMouseTo(-4.5f, 2.6f);
    Frames(2);
    EXPECT_EQ(look("Zulem2").first, Game::DummyMenu::LockedTextures[1]);
    Unlock(true, true);
    EXPECT_EQ(look("Zulem2"), std::make_pair(std::string("./data/Textures/Basic.png"), 1.0f));
}

TEST_F(MainMenuTest, TheUnlockedLevelsSetUpContinueAndTheLevelButtons)
{
    struct Case
    {
        bool one;
        bool two;
        const char* continuePath;
        bool levelOne;
        bool levelTwo;
    };
    // "Continue" leads to the first level not yet passed: the prologue with nothing unlocked,
    // Level1 with one level unlocked. With both unlocked it keeps Saved.xml, the path written in
    // the scene.
    for (const Case& c : {Case{false, false, "./data/Scenes/Prologue.xml", false, false},
                          Case{true, false, "./data/Scenes/Level1.xml", true, false},
                          Case{true, true, "./data/Scenes/Saved.xml", true, true}})
    {
        Unlock(c.one, c.two);
        EXPECT_EQ(Button("Continue")->path, c.continuePath);
        EXPECT_EQ(Button("Zulem1")->IsEnabled(), c.levelOne) << c.one << c.two;
        EXPECT_EQ(Button("Zulem2")->IsEnabled(), c.levelTwo) << c.one << c.two;
        EXPECT_TRUE(Menu()->HasMainMenu());
    }
}

TEST_F(MainMenuTest, EscapeKeepsTheMainMenuUpAndItsButtonsAnswer)
{
    Unlock(true, true);
    // A main menu counts as paused from the start. Escape must neither end that state nor lay the
    // pause overlay over it, so the same checks hold after the first and the second press.
    TapKey(Key::Escape);
    EXPECT_TRUE(Menu()->IsPaused());
    EXPECT_TRUE(Menu()->pauseObjects.empty()) << "no pause overlay over a main menu";
    TapKey(Key::Escape);
    EXPECT_TRUE(Menu()->IsPaused());
    HoverAndClick(2.0f, 0.0f);
    EXPECT_EQ(app->state, Application::Reload);
    EXPECT_EQ(Scene::Instance()->nextPath, "./data/Scenes/Two.xml");
}

TEST_F(MainMenuTest, ASubMenuOfTheMainMenuClosesWithEscapeAndLockedLevelsStayLocked)
{
    Unlock(false, false);
    // Opens the options. While they are up the buttons below are disabled, "Continue" among them,
    // and Escape has to remove the sub-menu and enable them again.
    HoverAndClick(0.0f, -1.0f);
    ASSERT_NE(Scene::Instance()->FindObject("Space_1/Back"), nullptr);
    EXPECT_FALSE(Button("Continue")->IsEnabled());
    TapKey(Key::Escape);
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/Back"), nullptr);
    EXPECT_TRUE(Menu()->IsPaused());
    EXPECT_TRUE(Button("Continue")->IsEnabled());
    // Closing a sub-menu turns buttons back on, which could reach the locked ones too, so the
    // locks are looked at after a further frame.
    Frame();
    EXPECT_FALSE(Button("Zulem1")->IsEnabled()) << "closing a sub-menu does not unlock a level";
    EXPECT_FALSE(Button("Zulem2")->IsEnabled());
    // A click on the locked first level, whose scene file does exist, so only the lock can keep
    // the application running.
    HoverAndClick(-2.0f, 0.0f);
    EXPECT_EQ(app->state, Application::Running);
}

TEST_F(MainMenuTest, AMissingSceneShowsTheErrorOnceAndTheMenuGoesOn)
{
    Unlock(true, true);
    // The paths are changed after Unlock, once the controller has set up its buttons. One file
    // does not exist and the other breaks off in the middle of its XML, and both must end in an
    // error box with the menu still running.
    Button("Zulem1")->path = "./data/Scenes/NoSuchLevel.xml";
    scratch->Write("data/Scenes/Broken.xml", "<root><Spaces>");
    Button("Zulem2")->path = "./data/Scenes/Broken.xml";
    HoverAndClick(-2.0f, 0.0f);
    EXPECT_EQ(app->state, Application::Running);
    ASSERT_EQ(platform->MessageBoxes().size(), 1u);
    EXPECT_EQ(platform->MessageBoxes()[0].text, "No valid XML format!\n./data/Scenes/NoSuchLevel.xml");
    EXPECT_EQ(platform->MessageBoxes()[0].caption, "ERROR");
    EXPECT_NE(Log().find("No valid XML format! (./data/Scenes/NoSuchLevel.xml)"), std::string::npos);
    // The box belongs to the click, so further frames must not bring it up again.
    Frames(5);
    EXPECT_EQ(platform->MessageBoxes().size(), 1u) << "said once";
    HoverAndClick(2.0f, 0.0f);
    EXPECT_EQ(platform->MessageBoxes().size(), 2u);
    EXPECT_EQ(app->state, Application::Running);
    // After two failed loads a good button must still work, which shows that a failure leaves no
    // lasting state behind.
    HoverAndClick(0.0f, 1.0f);
    EXPECT_EQ(app->state, Application::Reload) << "the menu still answers";
    EXPECT_EQ(Scene::Instance()->nextPath, "./data/Scenes/Saved.xml");
}

TEST_F(MainMenuTest, TheShippedMainMenuLoadsWithItsButtons)
{
    LoadSceneFile(Game::StartUp::MainMenuBackupScene);
    Frame();
    EXPECT_TRUE(Menu()->HasMainMenu()) << Log();
    EXPECT_TRUE(Menu()->IsPaused());
    for (const char* name : {"Continue", "Zulem1", "Zulem2", "Pause_Options", "Quit"})
        EXPECT_NE(Scene::Instance()->FindObject(std::string("Space_1/") + name), nullptr) << name;
    EXPECT_EQ(platform->MessageBoxes().size(), 0u);
    // The sky is the character's to draw on; the buttons are not.
    const auto* character =
        Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::PlayerController>();
    ASSERT_NE(character->Strokes(), nullptr);
    MoveMouseTo(-4.0f, 1.2f);
    Frames(2);
    PressLeft();
    // The pointer moves in steps of 0.1 with a frame after each, so the brush sees a drag and not
    // a single jump.
    for (float x = -4.0f; x < -2.8f; x += 0.1f)
    {
        MoveMouseTo(x, 1.2f);
        Frame();
    }
    ReleaseLeft();
    Frames(2);
    // Kept as the mark for the second drag, which must leave the count at this value.
    const size_t skyStrokes = character->Strokes()->size();
    EXPECT_EQ(skyStrokes, 1u) << "a stroke drawn across the sky";
    // The options sub-menu opens over it.
    MoveMouseTo(-1.35f, -1.25f);
    Frames(2);
    ClickLeft();
    EXPECT_NE(Scene::Instance()->FindObject("Space_1/Options_Back"), nullptr) << Log();
    EXPECT_NE(Scene::Instance()->FindObject("Space_1/Options_Resolution"), nullptr);
    // Clicks on the menu draw nothing: the character's brush sees the buttons' bodies under the cursor.
    MoveMouseTo(1.0f, -1.5f); // the options panel, away from its buttons
    Frames(2);
    PressLeft();
    // The same kind of drag as on the sky, now over the options panel, so the different result
    // comes from what lies under the cursor.
    for (float x = 1.0f; x < 2.5f; x += 0.1f)
    {
        MoveMouseTo(x, -1.5f);
        Frame();
    }
    ReleaseLeft();
    Frames(2);
    EXPECT_EQ(character->Strokes()->size(), skyStrokes) << "no stroke was drawn on the menu";
    // Escape must take away the whole sub-menu, its panel as well as its buttons, since a panel
    // left behind would go on covering the title.
    TapKey(Key::Escape);
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/Options_Back"), nullptr);
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/Options_Panel"), nullptr);
}

TEST_F(MainMenuTest, OverTheTitleButtonsThePointerIsTheArrowAndOverTheSkyTheBrush)
{
    LoadSceneFile(Game::StartUp::MainMenuBackupScene);
    Frames(2);
    const GameObject* selectorObject = Scene::Instance()->FindObject("Space_1/BrushSelector");
    ASSERT_NE(selectorObject, nullptr);
    const auto* selector = selectorObject->GetComponent<Game::BrushSelector>();
    ASSERT_NE(selector, nullptr);
    MoveMouseTo(-4.0f, 1.2f); // the sky
    Frames(3);
    EXPECT_TRUE(selector->slots[1].sprite->IsEnabled()) << "the brush cursor over the sky";
    // The counter works like that of ShowCursor in Windows: the system pointer is visible at 0 or
    // more and hidden below 0.
    EXPECT_LT(platform->CursorCounter(), 0) << "and no system pointer";
    MoveMouseTo(-1.35f, -1.25f); // the Options button
    Frames(3);
    // All the slots are checked, not just slot 1, so another brush's icon cannot stay on
    // unnoticed. Slots without a sprite are skipped.
    for (const auto& slot : selector->slots)
        EXPECT_FALSE(slot.sprite && slot.sprite->IsEnabled()) << "no brush icon over a button";
    EXPECT_GE(platform->CursorCounter(), 0) << "the arrow pointer over a button";
    // Going back to the sky shows that the change works both ways and that the counter drops below
    // 0 again.
    MoveMouseTo(-4.0f, 1.2f);
    Frames(3);
    EXPECT_TRUE(selector->slots[1].sprite->IsEnabled()) << "the brush cursor is back over the sky";
    EXPECT_LT(platform->CursorCounter(), 0);
}

TEST_F(MenuTest, SettingsSurviveARestartWithTheUnlockCountWrittenAsTwo)
{
    // The file claims 5 unlocked levels although the progress knows two. Reading it unlocks both,
    // and writing gives the count 2, while the 7 feathers pass through unchanged.
    scratch->Write(
        "data/Scenes/game_config.xml",
        "<root><MasterVolume value=\"0.400000\"/><Size x=\"1280.000000\" y=\"720.000000\"/>"
        "<Fullscreen value=\"false\"/><Feethers value=\"7\"/><Levels_Unlocked value=\"5\"/></root>");
    GameSettings::Read();
    EXPECT_TRUE(Menu()->progress.IsUnlocked(1));
    EXPECT_TRUE(Menu()->progress.IsUnlocked(2));
    EXPECT_EQ(Menu()->progress.savedFeathers, 7u);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->masterVolume, 0.4f);
    EXPECT_EQ(WindowManager::Instance()->mainWindow->width, 1280.0f);
    GameSettings::Write();
    const std::string written = ScratchDirectory::Read("./data/Scenes/game_config.xml");
    EXPECT_NE(written.find("<Levels_Unlocked value=\"2\"/>"), std::string::npos) << written;
    EXPECT_NE(written.find("<Feethers value=\"7\"/>"), std::string::npos) << written;

    // A new run of the program reads the same progress back.
    TearDown();
    SetUp();
    scratch->Write("data/Scenes/game_config.xml", written);
    GameSettings::Read();
    EXPECT_TRUE(Menu()->progress.IsUnlocked(1) && Menu()->progress.IsUnlocked(2));
    EXPECT_EQ(Menu()->progress.savedFeathers, 7u);
    EXPECT_EQ(WindowManager::Instance()->mainWindow->height, 720.0f);
}

} // namespace Testing

namespace Testing
{

TEST_F(MenuTest, F1OpensTheShippedMainMenuAndItsQuitButtonEndsTheGame)
{
    // The real scene loop: the splash first, F1, then the mouse on "Quit" (1.35, -2.0 in the menu).
    platform->QueueAtFrame(5, PlatformMessage::Key(MessageKind::KeyDown, Key::F1));
    platform->QueueAtFrame(6, PlatformMessage::Key(MessageKind::KeyUp, Key::F1));
    // The window's centre is pixel (480, 270) and one world unit is 100 pixels. Pixel y grows
    // downwards, so (1.35, -2.0) becomes (480 + 135, 270 + 200), that is (615, 470).
    platform->QueueAtFrame(20, PlatformMessage::Mouse(480 + 135, 270 + 200));
    // Pressed four frames after the pointer arrives, which leaves time for the hover, and 18
    // frames after F1 is released, which leaves time for the menu to load.
    platform->QueueAtFrame(24, PlatformMessage::Button(MessageKind::ButtonDown, 0));
    platform->QueueAtFrame(25, PlatformMessage::Button(MessageKind::ButtonUp, 0));
    platform->QueueAtFrame(200, PlatformMessage::Closed()); // a guard: the test fails rather than hangs
    app->Run();
    EXPECT_EQ(app->state, Application::Quit);
    // The click comes at frame 25 and the guard at 200, so a count below 100 can only mean that
    // the button ended the run.
    EXPECT_LT(platform->PumpCount(), 100u) << "the quit button ended the game, not the guard";
    EXPECT_EQ(Scene::Instance()->currentPath, Game::StartUp::BackupScene);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(platform->MessageBoxes().empty()) << platform->MessageBoxes().front().text;
    const std::string log = Log();
    EXPECT_EQ(log.find("No valid XML format!"), std::string::npos);
    EXPECT_NE(log.find("Component added: Game::DummyMenu"), std::string::npos);
    // The run itself leaves a settings file behind. No level was finished, so the unlock count in
    // it is 0.
    const std::string settings = ScratchDirectory::Read("./data/Scenes/game_config.xml");
    EXPECT_NE(settings.find("<Levels_Unlocked value=\"0\"/>"), std::string::npos) << settings;
}

} // namespace Testing
