/*
 * Drives the front end's buttons, selectors and sliders with a simulated mouse in small scenes
 * built from XML strings. A typical test loads a scene, runs a frame, moves the cursor onto an
 * object, waits two frames for the hover to count and then clicks. Results are read from shared
 * singletons (the application state, the requested scene path, the main window, the audio volumes,
 * the menu's progress) and from the components' own fields. The derived fixtures wrap those steps
 * in a Load and a click or drag helper. Positions are in view units, where an object's scale is
 * its full width and height.
 */
#include "MenuTest.h"

#include "engine/app/Application.h"
#include "engine/app/GameSettings.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/ArrowLevelButton.h"
#include "game/frontend/ArrowResolutionButton.h"
#include "game/frontend/CheckFullScreenButton.h"
#include "game/frontend/CheckGhostButton.h"
#include "game/frontend/LoadButton.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PrecisionMasterAudioButton.h"

#include <algorithm>
#include <memory>

using namespace Engine;

namespace Testing
{

namespace
{
// Paths have the form "Space_1/Name". The two helpers below use the result without a null test, so
// they suit only objects that are known to exist.
GameObject* Find(const std::string& path)
{
    return Scene::Instance()->FindObject(path);
}
TransformComp* TransformOf(const std::string& path)
{
    return Find(path)->GetComponent<TransformComp>();
}
Sprite* SpriteOf(const std::string& path)
{
    return Find(path)->GetComponent<Sprite>(true);
}
} // namespace

// Follows one button through entering, hovering, leaving and clicking. The button spans x from 0
// to 2 and y from 0 to 1, and its hover feedback multiplies the scale by 1.2 and adds 70 to the
// alpha.
TEST_F(MenuTest, AClickNeedsTwoFramesOfHoveringAndTheFeedbackComesAndGoesAFrameLate)
{
    scratch->Write("data/Scenes/next.xml", "<root/>");
    LoadScene(Object("Play", 1.0f, 0.5f, 2.0f, 1.0f,
                     SpriteXml(0.5f) + "<Game::LoadButton>" + Value("Path", "./data/Scenes/next.xml") +
                         "</Game::LoadButton>"));
    Frame();
    ASSERT_TRUE(Menu()->IsPaused()) << "a menu scene's first button pauses the manager";
    TransformComp* t = TransformOf("Space_1/Play");
    Sprite* s = SpriteOf("Space_1/Play");

    // The cursor arrives and the button goes down before the same frame, so that frame is the
    // first one inside and the press must be ignored.
    MoveMouseTo(1.0f, 0.5f);
    PressLeft();
    Frame();
    EXPECT_EQ(app->state, Application::Running)
        << "pressing in the very frame the cursor enters does nothing";
    EXPECT_FLOAT_EQ(t->local.scaleX, 2.0f);
    // Released before the second frame inside, so that frame shows the hover feedback alone and
    // cannot count as a click.
    ReleaseLeft();
    Frame();
    EXPECT_FLOAT_EQ(t->local.scaleX, 2.4f) << "the feedback shows on the second frame inside";
    EXPECT_FLOAT_EQ(t->local.scaleY, 1.2f);
    EXPECT_FLOAT_EQ(s->Color.a, 70.5f);

    // 3.5 lies outside the grown rectangle too, which reaches 1 + 2.4 / 2 = 2.2. The first frame
    // outside still shows the feedback, and the second restores scale and alpha.
    MoveMouseTo(3.5f, 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(t->local.scaleX, 2.4f) << "still grown in the frame the cursor leaves";
    Frame();
    EXPECT_FLOAT_EQ(t->local.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(s->Color.a, 0.5f);

    MoveMouseTo(0.1f, 0.1f); // the grown rectangle is not needed: 0.1 lies inside the resting one
    Frames(2);
    PressLeft();
    Frame();
    // The click only requests the change: the state turns to Reload and the path is stored, while
    // the current scene stays loaded for the checks that follow.
    EXPECT_EQ(app->state, Application::Reload);
    EXPECT_EQ(Scene::Instance()->nextPath, "./data/Scenes/next.xml");
    EXPECT_FALSE(Menu()->IsPaused()) << "loading a scene resumes the manager";
}

TEST_F(MenuTest, AButtonWithABodyIsHoveredThroughThePhysicsQuery)
{
    scratch->Write("next.xml", "<root/>");
    // The transform reaches 0.5 to each side of the origin and the body 1.5, so a cursor at 1.2
    // can hover the button only through the body.
    LoadScene(Object("Play", 0.0f, 0.0f, 1.0f, 1.0f,
                     SpriteXml() + BodyXml(3.0f, 1.0f) + "<Game::LoadButton>" + Value("Path", "./next.xml") +
                         "</Game::LoadButton>"));
    Frame();
    MoveMouseTo(1.2f, 0.0f); // outside the transform's rectangle, inside the body's box
    Frames(2);
    PressLeft();
    Frame();
    EXPECT_EQ(app->state, Application::Reload);
    EXPECT_TRUE(Menu()->bodiesUnderMouse.empty()) << "the query is cleared at the end of every frame";
}

// An Exit key set to true is enough for a LoadButton to quit: no Path is given, and the click ends
// in Quit instead of Reload.
TEST_F(MenuTest, TheExitButtonQuits)
{
    LoadScene(Object("Quit", 0.0f, 0.0f, 2.0f, 1.0f,
                     SpriteXml() + "<Game::LoadButton><Exit value=\"true\"/></Game::LoadButton>"));
    Frame();
    MoveMouseTo(0.0f, 0.0f);
    Frames(2);
    PressLeft();
    Frame();
    EXPECT_EQ(app->state, Application::Quit);
}

// With both keys set, Initialize treats the authored transform as relative to the default view and
// maps it to the present camera. At twice the view size, x becomes 10 + 1 x 2 = 12, y becomes 4 +
// 1 x 2 = 6, and the 2 x 1 scale becomes 4 x 2.
TEST_F(MenuTest, ButtonsAuthoredForTheDefaultViewFollowTheCamera)
{
    const std::string keys = "<CenterCamera value=\"true\"/><ReSize value=\"true\"/>";
    LoadScene(Object("Play", 1.0f, 1.0f, 2.0f, 1.0f,
                     SpriteXml() + "<Game::LoadButton>" + keys + "</Game::LoadButton>"));
    // Re-initialised under a camera moved to (10, 4) that shows twice as much.
    TransformComp* camera = TransformOf("Space_1/Camera");
    camera->local = {10.0f, 4.0f, 19.2f, 10.8f, 0.0f};
    TransformComp* t = TransformOf("Space_1/Play");
    // Initialize writes its result into this same transform, so the authored values are put back
    // first. Otherwise the expected numbers would depend on what loading the scene had left there.
    t->local = {1.0f, 1.0f, 2.0f, 1.0f, 0.0f};
    Find("Space_1/Play")->GetComponent<Game::LoadButton>()->Initialize();
    EXPECT_FLOAT_EQ(t->local.translateX, 12.0f);
    EXPECT_FLOAT_EQ(t->local.translateY, 6.0f);
    EXPECT_FLOAT_EQ(t->local.scaleX, 4.0f);
    EXPECT_FLOAT_EQ(t->local.scaleY, 2.0f);
}

// A level selector at the origin with an arrow two units to either side. Each Load replaces the
// scene and fetches the selector pointer again, so a pointer kept from an earlier Load must not be
// used.
class LevelSelectorTest : public MenuTest
{
  protected:
    // The arrows are tied to the selector by object name. The two lists are passed separately so
    // that tests can give them different lengths.
    void Load(const std::vector<std::string>& levels, const std::vector<std::string>& pictures)
    {
        LoadScene(Object("Left", -2.0f, 0.0f, 0.5f, 0.5f, SpriteXml()) +
                  Object("Right", 2.0f, 0.0f, 0.5f, 0.5f, SpriteXml()) +
                  Object("Levels", 0.0f, 0.0f, 2.0f, 1.0f,
                         SpriteXml() + "<Game::ArrowLevelButton>" + Value("Left_Arrow", "Left") +
                             Value("Right_Arrow", "Right") + StringList("Levels", levels) +
                             StringList("Paths", pictures) + "</Game::ArrowLevelButton>"));
        Frame();
        selector = Find("Space_1/Levels")->GetComponent<Game::ArrowLevelButton>();
    }
    // Clicks whatever lies at x on the row y = 0: -2 is the left arrow, 2 the right one and 0 the
    // selector itself. Two frames of hovering come first because a click on the first frame inside
    // is ignored.
    void Click(float x)
    {
        MoveMouseTo(x, 0.0f);
        Frames(2);
        ClickLeft();
        // Leave, so the next click hovers afresh.
        MoveMouseTo(0.0f, 2.5f);
        Frames(2);
    }
    Game::ArrowLevelButton* selector = nullptr;
};

// The index starts at 0 of three, so left gives 2, right gives 0 again, and right once more gives
// 1. The picture has to follow the index at each stop checked.
TEST_F(LevelSelectorTest, TheArrowsWrapBothWaysAndTheButtonLoadsTheLevelShown)
{
    Load({"./a.xml", "./b.xml", "./c.xml"},
         {"./data/Textures/Idle.png", "./data/Textures/Run.png", "./data/Textures/Dance.png"});
    Click(-2.0f);
    EXPECT_EQ(selector->index, 2u) << "left from the first level wraps to the last";
    EXPECT_EQ(selector->sprite->Texture.lock(), selector->textures[2]);
    Click(2.0f);
    EXPECT_EQ(selector->index, 0u) << "right from the last wraps to the first";
    Click(2.0f);
    EXPECT_EQ(selector->index, 1u);
    EXPECT_EQ(selector->sprite->Texture.lock(), selector->textures[1]);
    // The arrows only choose. A scene is requested when the selector itself is clicked, and it is
    // then the path at index 1.
    EXPECT_EQ(app->state, Application::Running);
    MoveMouseTo(0.0f, 0.0f);
    Frames(2);
    PressLeft();
    Frame();
    EXPECT_EQ(app->state, Application::Reload);
    EXPECT_EQ(Scene::Instance()->nextPath, "./b.xml");
}

// With both lists filled, the shorter one sets the number of choices: three levels with one
// picture give 1. Without pictures the levels alone count, giving 2, and without levels there is
// nothing to choose, whatever the pictures.
TEST_F(LevelSelectorTest, ListsOfDifferentLengthsNeverReadPastEither)
{
    struct Case
    {
        std::vector<std::string> levels;
        std::vector<std::string> pictures;
        size_t choices;
    };
    const std::string picture = "./data/Textures/Idle.png";
    for (const Case& c : {Case{{"./a.xml", "./b.xml", "./c.xml"}, {picture}, 1},
                          Case{{"./a.xml"}, {picture, picture, picture}, 1},
                          Case{{"./a.xml", "./b.xml"}, {}, 2}, Case{{}, {picture, picture}, 0}})
    {
        Scene::Instance()->currentPath.clear();
        Load(c.levels, c.pictures);
        EXPECT_EQ(selector->Choices(), c.choices);
        for (int i = 0; i < 3; ++i)
        {
            Click(i % 2 ? -2.0f : 2.0f);
            // With no choices the bound becomes 1, so the index has to stay at 0 through the
            // clicks right, left and right.
            EXPECT_LT(selector->index, std::max<size_t>(c.choices, 1));
        }
    }
}

// A resolution selector with two arrows, an Apply picture and a full-screen box. The box is linked
// to the selector by name, so changing the size can also uncheck it.
class ResolutionTest : public MenuTest
{
  protected:
    // The Apply object is in the scene either way. Only the key naming it makes the selector wait
    // for it; without that key the arrows act at once.
    void Load(bool withApply)
    {
        const std::string apply = withApply ? Value("Apply", "Apply") : "";
        LoadScene(Object("Left", -2.0f, 0.0f, 0.5f, 0.5f, SpriteXml()) +
                  Object("Right", 2.0f, 0.0f, 0.5f, 0.5f, SpriteXml()) +
                  Object("Apply", 3.5f, 0.0f, 0.8f, 0.5f, SpriteXml()) +
                  Object("Full", 0.0f, -1.5f, 0.5f, 0.5f,
                         SpriteXml() + "<Game::CheckFullScreenButton>" +
                             Value("Path1", "./data/Textures/Idle.png") +
                             Value("Path2", "./data/Textures/Run.png") + "</Game::CheckFullScreenButton>") +
                  Object("Sizes", 0.0f, 0.0f, 2.0f, 1.0f,
                         SpriteXml() + "<Game::ArrowResolutionButton>" + Value("Left_Arrow", "Left") +
                             Value("Right_Arrow", "Right") +
                             Vec2List("Resolutions", {{800, 600}, {960, 540}, {1280, 720}, {2560, 1440}}) +
                             Value("Fullscreen", "Full") + apply + "</Game::ArrowResolutionButton>"));
        Frame();
        sizes = Find("Space_1/Sizes")->GetComponent<Game::ArrowResolutionButton>();
        window = WindowManager::Instance()->mainWindow;
    }
    // Afterwards the cursor is parked at (0, 2.5), above all the objects of this scene, for two
    // frames, so that the next click begins with a fresh hover.
    void ClickAt(float x, float y)
    {
        MoveMouseTo(x, y);
        Frames(2);
        ClickLeft();
        MoveMouseTo(0.0f, 2.5f);
        Frames(2);
    }
    Game::ArrowResolutionButton* sizes = nullptr;
    Window* window = nullptr;
};

// The 960 x 540 window matches entry 1 of the list. Three clicks to the right then go through 2, 3
// and back to 0.
TEST_F(ResolutionTest, TheArrowsResizeTheWindowAtOnceWithoutAnApplyButton)
{
    Load(false);
    EXPECT_EQ(sizes->resolution, 1) << "the window's own size is found in the list";
    ClickAt(2.0f, 0.0f);
    EXPECT_EQ(window->width, 1280.0f);
    EXPECT_EQ(window->height, 720.0f);
    EXPECT_NE(Log().find("Position: 2\n"), std::string::npos);
    // 1280 x 720 is now shown: the arrow moved, so look again in window coordinates.
    ClickAt(2.0f, 0.0f);
    // The choice moves on to entry 3 even though the window refuses that size. This lets the next
    // click wrap to 0 instead of trying the same entry again.
    EXPECT_EQ(sizes->resolution, 3);
    EXPECT_EQ(window->width, 1280.0f) << "2560 x 1440 does not fit the 1920 x 1080 desktop";
    EXPECT_NE(Log().find("Resolution 2560 x 1440 does not fit the desktop (1920 x 1080)"), std::string::npos)
        << Log();
    ClickAt(2.0f, 0.0f);
    EXPECT_EQ(sizes->resolution, 0) << "right from the last size wraps to the first";
    EXPECT_EQ(window->width, 800.0f);
    EXPECT_EQ(window->height, 600.0f);
}

// Starting from entry 1, the left arrow chooses entry 0, 800 x 600, while the window stays in full
// screen. Apply then leaves full screen, sets that size and clears the box in one click.
TEST_F(ResolutionTest, ApplyLeavesFullScreenAndUnchecksTheBox)
{
    Load(true);
    auto* box = Find("Space_1/Full")->GetComponent<Game::CheckFullScreenButton>();
    ClickAt(0.0f, -1.5f);
    ASSERT_TRUE(window->fullscreen);
    EXPECT_TRUE(platform->IsFullscreen());
    EXPECT_TRUE(box->checked);
    // Path2 is the checked picture. The sprite is compared with the cached texture object itself,
    // so the check is by identity and not by file name.
    EXPECT_EQ(box->sprite->Texture.lock(),
              Engine::ResourceReference::Cached<Texture>("./data/Textures/Run.png"));
    ClickAt(-2.0f, 0.0f);
    EXPECT_TRUE(window->fullscreen) << "with an Apply button the arrows only choose";
    ClickAt(3.5f, 0.0f);
    EXPECT_FALSE(window->fullscreen);
    EXPECT_FALSE(platform->IsFullscreen());
    EXPECT_FALSE(box->checked);
    EXPECT_EQ(window->width, 800.0f);
    EXPECT_EQ(window->height, 600.0f);
}

TEST_F(MenuTest, TheFullScreenBoxStartsCheckedInFullScreenAndTogglesBack)
{
    // Toggled before the scene is loaded, so the box has to take its initial state from the window
    // and not from a click.
    WindowManager::Instance()->mainWindow->ToggleFullscreen();
    LoadScene(Object("Full", 0.0f, 0.0f, 1.0f, 1.0f,
                     SpriteXml() + "<Game::CheckFullScreenButton>" +
                         Value("Path1", "./data/Textures/Idle.png") +
                         Value("Path2", "./data/Textures/Run.png") + "</Game::CheckFullScreenButton>"));
    Frame();
    auto* box = Find("Space_1/Full")->GetComponent<Game::CheckFullScreenButton>();
    EXPECT_TRUE(box->checked);
    MoveMouseTo(0.0f, 0.0f);
    Frames(2);
    ClickLeft();
    EXPECT_FALSE(box->checked);
    EXPECT_FALSE(WindowManager::Instance()->mainWindow->fullscreen);
    EXPECT_EQ(WindowManager::Instance()->mainWindow->width, 960.0f);
}

// The setting lives in the menu's progress, not in the box. It is set before each load, and the
// box has to show it from the start and write it back when clicked.
TEST_F(MenuTest, TheGhostBoxShowsTheSettingAndAClickTurnsItOver)
{
    const auto texture = [](const char* path) { return Engine::ResourceReference::Cached<Texture>(path); };
    for (const bool shownAtStart : {true, false})
    {
        Menu()->progress.ghostShown = shownAtStart;
        LoadScene(Object("Ghost", 0.0f, 0.0f, 1.0f, 1.0f,
                         SpriteXml() + "<Game::CheckGhostButton>" +
                             Value("Path1", "./data/Textures/Idle.png") +
                             Value("Path2", "./data/Textures/Run.png") + "</Game::CheckGhostButton>"));
        Frame();
        auto* box = Find("Space_1/Ghost")->GetComponent<Game::CheckGhostButton>();
        ASSERT_NE(box, nullptr);
        // Without these two checks a picture that failed to load could give null on both sides of
        // the comparisons below, and they would pass.
        ASSERT_NE(texture("./data/Textures/Run.png"), nullptr);
        ASSERT_NE(texture("./data/Textures/Idle.png"), nullptr);
        const char* on = "./data/Textures/Run.png";
        const char* off = "./data/Textures/Idle.png";
        EXPECT_EQ(box->sprite->Texture.lock(), texture(shownAtStart ? on : off)) << shownAtStart;
        MoveMouseTo(0.0f, 0.0f);
        Frames(2);
        ClickLeft();
        EXPECT_EQ(Menu()->progress.ghostShown, !shownAtStart) << "a click turns the setting over";
        EXPECT_EQ(box->sprite->Texture.lock(), texture(shownAtStart ? off : on)) << shownAtStart;
        // The cursor has not left the box, so the hover still holds and a second click needs no
        // further waiting.
        ClickLeft();
        EXPECT_EQ(Menu()->progress.ghostShown, shownAtStart) << "and back";
        EXPECT_EQ(box->sprite->Texture.lock(), texture(shownAtStart ? on : off)) << shownAtStart;

        // The clone comes back as a raw pointer that the caller owns; the unique_ptr frees it at
        // the end of each round.
        const std::unique_ptr<Component> copy(box->CloneComponent());
        const auto* ghostCopy = dynamic_cast<const Game::CheckGhostButton*>(copy.get());
        ASSERT_NE(ghostCopy, nullptr);
        EXPECT_EQ(ghostCopy->path1, "./data/Textures/Idle.png") << "a copy keeps the textures";
        EXPECT_EQ(ghostCopy->path2, "./data/Textures/Run.png");
    }
}

class SliderTest : public MenuTest
{
  protected:
    // The type selects the volume that is moved: 1 is the master volume and 0 the effects. The
    // knob is looked up by name, so a name that matches no object gives a slider without a knob.
    void Load(const std::string& knobName, uint32_t type)
    {
        LoadScene(Object("Knob", 0.0f, 0.0f, 0.2f, 0.4f, SpriteXml()) +
                  Object("Volume", 0.9995f, 0.0f, 4.0f, 0.4f,
                         SpriteXml() + "<Game::PrecisionMasterAudioButton>" + Value("VarName", knobName) +
                             Value("ColliderSize", "1") + Value("ControllingType", std::to_string(type)) +
                             "</Game::PrecisionMasterAudioButton>"));
        Frame();
    }
    // Press inside the slider, drag to x, release.
    void DragTo(float x) { DragLeft(1.0f, x); }
};

TEST_F(SliderTest, TheKnobStartsAtTheVolumeAndTheEdgesReachZeroAndOne)
{
    AudioManager::Instance()->masterVolume = 0.25f;
    Load("Knob", 1);
    // The slider runs from x = -1.0005 to 2.9995; a pixel is 0.01 wide, a quarter of a hundredth.
    EXPECT_NEAR(TransformOf("Space_1/Knob")->local.translateX, -0.0005f, 1e-5f);
    struct Case
    {
        float x;
        float volume;
    };
    // x = 2 gives 3.0005 / 4 = 0.750125. Close to the ends the value snaps: -1 would give 0.000125
    // but becomes 0, and 2.94 would give 0.985125 but becomes 1. One pixel further in, at -0.99
    // and 2.93, the plain quotient stands.
    for (const Case& c : {Case{2.0f, 0.750125f}, Case{-1.0f, 0.0f}, Case{2.93f, 0.982625f}, Case{2.94f, 1.0f},
                          Case{-0.99f, 0.002625f}})
    {
        DragTo(c.x);
        EXPECT_NEAR(AudioManager::Instance()->masterVolume, c.volume, 1e-4) << "dragged to " << c.x;
    }
    EXPECT_FLOAT_EQ(AudioManager::Instance()->sfxVolume, 1.0f) << "type 1 moves the master volume only";
}

TEST_F(SliderTest, TheDefaultMasterVolumeKeepsTheKnobOnTheSlider)
{
    ASSERT_FLOAT_EQ(AudioManager::Instance()->masterVolume, 1.1f);
    Load("Knob", 1);
    EXPECT_FLOAT_EQ(TransformOf("Space_1/Knob")->local.translateX, 2.9995f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->masterVolume, 1.0f);
}

// Type 0 sends the value to the effects volume: x = 0 gives 1.0005 / 4 = 0.250125. The second load
// names a missing knob and runs several frames, so a message repeated each frame would show up in
// the log.
TEST_F(SliderTest, EffectsSliderAndAMissingKnobSaidOnce)
{
    Load("Knob", 0);
    DragTo(0.0f);
    EXPECT_NEAR(AudioManager::Instance()->sfxVolume, 0.250125f, 1e-4);
    Scene::Instance()->currentPath.clear();
    Load("NoSuchKnob", 0);
    Frames(5);
    const std::string log = Log();
    const size_t first = log.find("Baaaaaka! You forgot setting a var\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("Baaaaaka!", first + 1), std::string::npos) << "the message is written once";
}

} // namespace Testing

namespace Testing
{

TEST_F(LevelSelectorTest, ADeletedArrowIsLetGoAndTheOtherStillWorks)
{
    Load({"./a.xml", "./b.xml"}, {});
    Scene::Instance()->FindObject("Space_1/Right")->Destroy();
    // Destroy takes effect during the following frame. By its end the object is gone and the
    // selector must have cleared its pointer to it.
    Frame();
    ASSERT_EQ(Scene::Instance()->FindObject("Space_1/Right"), nullptr);
    EXPECT_EQ(selector->arrows.right, nullptr);
    Click(2.0f);
    EXPECT_EQ(selector->index, 0u) << "nothing is left to click on the right";
    Click(-2.0f);
    EXPECT_EQ(selector->index, 1u);
}

// The knob disappears while the slider is in use. The slider has to drop its pointer, and a later
// drag must end in the same message as a knob that was never found.
TEST_F(SliderTest, ADeletedKnobTurnsTheSliderIntoItsMessage)
{
    Load("Knob", 1);
    Scene::Instance()->FindObject("Space_1/Knob")->Destroy();
    Frames(3);
    EXPECT_EQ(Find("Space_1/Volume")->GetComponent<Game::PrecisionMasterAudioButton>()->knob, nullptr);
    DragTo(2.0f);
    EXPECT_NE(Log().find("Baaaaaka! You forgot setting a var\n"), std::string::npos);
}

} // namespace Testing
