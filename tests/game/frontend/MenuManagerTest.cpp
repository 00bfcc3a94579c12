/*
 * Drives the pause overlay, its sub-menus and the list of menu levels through key taps, mouse
 * moves and clicks, then reads back the menu's state and the objects in the scene. The tests of
 * opening, backing out and resuming use two small overlay files written to a scratch folder, with
 * a falling crate as the sign that the level runs or stands still. Later tests load shipped scenes
 * and the shipped overlay, and compare what is drawn with the positions the overlay file holds.
 * Input takes effect through frames, so the order of moving, running frames, clicking and checking
 * matters throughout.
 */
#include "MenuTest.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/window/Window.h"
#include "engine/window/WindowManager.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "game/drawing/BrushSelector.h"
#include "game/frontend/IButton.h"
#include "game/frontend/MenuManager.h"

#include <map>
#include <tinyxml2.h>

using namespace Engine;

namespace Testing
{

namespace
{
// A crate that falls while the level runs.
std::string FallingCrate()
{
    // Static_body is false so that the crate can move; the tests tell a running level from a
    // frozen one by comparing its height across frames. The collider is given the same 0.4 x 0.4
    // size as the object.
    return Object(
        "Crate", 3.0f, 2.0f, 0.4f, 0.4f,
        "<Engine::Rigidbody><Static_body value=\"false\"/></Engine::Rigidbody><Engine::ColliderBox>"
        "<Colliders><Box_0><Fixture_def/><Density value=\"1\"/><Friction value=\"0.5\"/>"
        "<isSensor value=\"false\"/><Restitution value=\"0\"/><Offset x=\"0\" y=\"0\"/>"
        "<Rotation value=\"0\"/><Size x=\"0.4\" y=\"0.4\"/></Box_0></Colliders></Engine::ColliderBox>");
}

// An overlay: a resume button first, an options opener and a dim panel without a button.
void WriteOverlay(const ScratchDirectory& scratch)
{
    // The buttons are 0.6 high and centred at y = 1 and y = 0, so they span 0.7 to 1.3 and -0.3 to
    // 0.3 and a click at either centre can hit only one of them. Dim fills the 9.6 x 5.4 view but
    // has no button, which is why the tests expect three overlay objects and two buttons.
    scratch.Write("data/Scenes/test_pause.xml",
                  "<root><Set>" +
                      Object("Resume", 0.0f, 1.0f, 2.0f, 0.6f, SpriteXml() + "<Game::ExtenderPauseMenu/>") +
                      Object("Options", 0.0f, 0.0f, 2.0f, 0.6f,
                             SpriteXml() + "<Game::ExtenderButton>" +
                                 Value("Path", "./data/Scenes/test_sub.xml") + "</Game::ExtenderButton>") +
                      Object("Dim", 0.0f, 0.0f, 9.6f, 5.4f, SpriteXml(0.5f)) + "</Set></root>");
    // Back names Options, the button that opens this file, as its creator. It spans y = -1.8 to
    // -1.2, clear of both overlay buttons, so a click at (0, -1.5) is meant for it alone. Panel
    // has no button and must still vanish together with Back.
    scratch.Write("data/Scenes/test_sub.xml",
                  "<root><Set>" +
                      Object("Back", 0.0f, -1.5f, 2.0f, 0.6f,
                             SpriteXml() + "<Game::ExtenderButton>" + Value("Destroyer", "true") +
                                 Value("CreatorName", "Options") + "</Game::ExtenderButton>") +
                      Object("Panel", 0.0f, 0.0f, 6.0f, 4.0f, SpriteXml(0.8f)) + "</Set></root>");
}

float CrateY()
{
    // Looks the crate up again on each call, so no pointer is kept between frames. The crate has
    // to be in Space_1 when this is called.
    return Scene::Instance()->FindObject("Space_1/Crate")->GetComponent<TransformComp>()->local.translateY;
}

bool Has(const std::string& path)
{
    return Scene::Instance()->FindObject(path) != nullptr;
}
} // namespace

// Each test starts in a running level with one falling crate and the scratch overlay in place of
// the default one. The overlay path is set before Escape is first tapped, and a test may still
// replace it before its own first tap.
class PauseTest : public MenuTest
{
  protected:
    void SetUp() override
    {
        // The base set-up goes first because the lines after it already use the scratch folder and
        // the menu.
        MenuTest::SetUp();
        WriteOverlay(*scratch);
        Menu()->pauseMenuFile = "./data/Scenes/test_pause.xml";
        LoadScene(FallingCrate());
        Frames(2);
    }
    // The frames between the move and the click let the menu notice which button the cursor is
    // over before the press arrives.
    void HoverAndClick(float x, float y)
    {
        MoveMouseTo(x, y);
        Frames(2);
        ClickLeft();
    }
};

TEST_F(PauseTest, EscapeTwiceFreezesTheLevelUnderTheOverlayAndResumes)
{
    EXPECT_FALSE(Menu()->IsPaused());
    const float before = CrateY();
    Frames(3);
    EXPECT_LT(CrateY(), before) << "the crate falls while the level runs";

    TapKey(Key::Escape);
    ASSERT_TRUE(Menu()->IsPaused());
    // Resume, Options and Dim all belong to the overlay, but only the first two count as buttons.
    ASSERT_EQ(Menu()->pauseObjects.size(), 3u);
    EXPECT_TRUE(Has("Space_1/Resume") && Has("Space_1/Options") && Has("Space_1/Dim"));
    EXPECT_EQ(Menu()->buttons.size(), 2u);
    EXPECT_GE(platform->CursorCounter(), 1) << "the cursor shows over the overlay";
    // Compared for exact equality after ten frames, since a paused level must not move the crate
    // even slightly. The same value serves at the end, where a lower height proves that falling
    // has resumed.
    const float frozen = CrateY();
    Frames(10);
    EXPECT_EQ(CrateY(), frozen) << "logic and physics stand still while paused";

    TapKey(Key::Escape);
    EXPECT_FALSE(Menu()->IsPaused());
    EXPECT_TRUE(Menu()->pauseObjects.empty());
    EXPECT_FALSE(Has("Space_1/Resume") || Has("Space_1/Options") || Has("Space_1/Dim"))
        << "the overlay's objects are destroyed";
    EXPECT_TRUE(Menu()->buttons.empty());
    EXPECT_LT(platform->CursorCounter(), 0) << "the cursor is hidden again";
    // The button list is checked straight after the tap, the menu levels only after one more frame
    // has run.
    Frame();
    EXPECT_TRUE(Menu()->menuLevels.empty());
    Frames(3);
    EXPECT_LT(CrateY(), frozen) << "the level runs on";
}

TEST_F(PauseTest, EscapeBacksOutOfASubMenuOneLevelAtATime)
{
    TapKey(Key::Escape);
    // The centre of Options, which opens test_sub.xml as a second menu level above the overlay.
    HoverAndClick(0.0f, 0.0f);
    ASSERT_TRUE(Has("Space_1/Back")) << Log();
    EXPECT_TRUE(Has("Space_1/Panel"));
    EXPECT_EQ(Menu()->menuLevels.size(), 2u);
    // Asked for as IButton although the file gives the object a Game::ExtenderPauseMenu. The
    // pointer is used again after the next Escape, which works because that tap removes only the
    // sub-menu and leaves Resume alive.
    const auto* resume = Scene::Instance()->FindObject("Space_1/Resume")->GetComponent<Game::IButton>(true);
    EXPECT_FALSE(resume->IsEnabled()) << "the overlay's own buttons wait under the sub-menu";

    // Takes the levels from two to one: Back and Panel go, the overlay stays and its buttons
    // answer again. Only the next tap ends the pause.
    TapKey(Key::Escape);
    EXPECT_TRUE(Menu()->IsPaused()) << "backing out of the sub-menu keeps the game paused";
    EXPECT_FALSE(Has("Space_1/Back"));
    EXPECT_FALSE(Has("Space_1/Panel")) << "the sub-menu leaves as one piece";
    EXPECT_TRUE(resume->IsEnabled());
    EXPECT_TRUE(Has("Space_1/Options"));
    EXPECT_EQ(Menu()->menuLevels.size(), 1u);

    TapKey(Key::Escape);
    EXPECT_FALSE(Menu()->IsPaused());
    EXPECT_FALSE(Has("Space_1/Options"));
}

TEST_F(PauseTest, TheBackButtonClosesTheSubMenuAndTheResumeButtonTheOverlay)
{
    TapKey(Key::Escape);
    HoverAndClick(0.0f, 0.0f);
    ASSERT_TRUE(Has("Space_1/Back"));
    // The centre of Back. Closing by button must end in the same state as closing by Escape: one
    // level left and the game still paused.
    HoverAndClick(0.0f, -1.5f);
    EXPECT_FALSE(Has("Space_1/Back"));
    EXPECT_FALSE(Has("Space_1/Panel"));
    EXPECT_EQ(Menu()->menuLevels.size(), 1u);
    EXPECT_TRUE(Menu()->IsPaused());

    const float frozen = CrateY();
    // The centre of Resume, which has to do all that the second Escape does: end the pause,
    // destroy the overlay, hide the cursor and let the crate fall on.
    HoverAndClick(0.0f, 1.0f);
    EXPECT_FALSE(Menu()->IsPaused());
    EXPECT_FALSE(Has("Space_1/Resume") || Has("Space_1/Dim"));
    EXPECT_LT(platform->CursorCounter(), 0);
    Frames(3);
    EXPECT_LT(CrateY(), frozen);
}

TEST_F(PauseTest, AnOverlayFileThatCannotBeReadLeavesThePauseToggling)
{
    // Replaces the path chosen in SetUp. The pause must not depend on the overlay: with no file to
    // read there are no overlay objects, yet the first tap still pauses and the second still
    // resumes.
    Menu()->pauseMenuFile = "./data/Scenes/missing_pause.xml";
    TapKey(Key::Escape);
    EXPECT_TRUE(Menu()->IsPaused());
    EXPECT_TRUE(Menu()->pauseObjects.empty());
    EXPECT_NE(Log().find("Failed to read XML! (./data/Scenes/missing_pause.xml)"), std::string::npos)
        << Log();
    TapKey(Key::Escape);
    EXPECT_FALSE(Menu()->IsPaused());
}

TEST_F(PauseTest, TheEndingSequenceIgnoresEscape)
{
    // Set by hand, so the test needs no real ending; while the flag is up, the tap must neither
    // pause nor load the overlay.
    app->levelEnding = true;
    TapKey(Key::Escape);
    EXPECT_FALSE(Menu()->IsPaused());
    EXPECT_TRUE(Menu()->pauseObjects.empty());
}

TEST_F(MenuTest, TheOverlayGoesToTheSpaceOfTheHighestLayerAndTheFirstOfEqualOnes)
{
    WriteOverlay(*scratch);
    Menu()->pauseMenuFile = "./data/Scenes/test_pause.xml";
    struct Case
    {
        uint32_t second;
        uint32_t third;
        const char* expected;
    };
    // The highest layer is on the second space, on no single space, and on the third: 2 beats 1, 3
    // beats 1, and with both added spaces at 0 the tie goes to Space_1, which comes first.
    for (const Case& c : {Case{2, 1, "Second"}, Case{0, 0, "Space_1"}, Case{1, 3, "Third"}})
    {
        LoadScene("", "<Engine::Space><Name value=\"Second\"/><Layer value=\"" + std::to_string(c.second) +
                          "\"/></Engine::Space><Engine::Space><Name value=\"Third\"/><Layer value=\"" +
                          std::to_string(c.third) + "\"/></Engine::Space>");
        Frame();
        TapKey(Key::Escape);
        ASSERT_FALSE(Menu()->pauseObjects.empty());
        // The owner of an overlay object is the space it was loaded into, so the first object is
        // enough to tell which space was picked.
        EXPECT_EQ(Menu()->pauseObjects[0]->owner->name, c.expected)
            << "layers " << c.second << ", " << c.third;
        TapKey(Key::Escape);
        // The next case loads other spaces, so the menu must not hold on to the one it used here.
        EXPECT_EQ(Menu()->pauseSpace, nullptr);
        // A fresh scene for the next case.
        Scene::Instance()->currentPath.clear();
    }
}

TEST_F(MenuTest, TheShippedOverlayOpensAndCloses)
{
    // An empty level, with pauseMenuFile left alone so that the menu's default overlay is the one
    // loaded.
    LoadScene("");
    Frame();
    TapKey(Key::Escape);
    ASSERT_GE(Menu()->pauseObjects.size(), 2u) << Log();
    EXPECT_NE(Menu()->pauseObjects[0]->GetComponent<Game::IButton>(true), nullptr)
        << "the overlay's first object carries the button that tells its level";
    for (GameObject* object : Menu()->pauseObjects)
        EXPECT_FALSE(object->saveEnabled) << object->name << " never reaches a saved file";
    TapKey(Key::Escape);
    EXPECT_TRUE(Menu()->pauseObjects.empty());
    EXPECT_FALSE(Menu()->IsPaused());
}

// The shipped overlay over every playable scene at every window size the options offer, and in full
// screen: each button is drawn where the overlay file puts it on its 9.6 x 5.4 screen, scaled to the
// window, and the cursor over a drawn button lights that button and no other.
namespace
{
// x and y are the centre and y grows upwards, in units of the authored screen; the drawing test
// turns them into pixels on that basis.
struct Rect
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Each object's transform as an object file writes it (the authored 9.6 x 5.4 screen), by name.
std::map<std::string, Rect> AuthoredLayout(const std::string& path)
{
    // Stays empty when the file can't be loaded or has no root or Set, so the caller must check
    // for an empty map before trusting a comparison.
    std::map<std::string, Rect> layout;
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
        return layout;
    const tinyxml2::XMLElement* set = document.FirstChildElement("root");
    // Each step down the tree passes a null on, so a missing element ends in the check below and
    // not in a crash.
    set = set ? set->FirstChildElement("Set") : nullptr;
    for (const tinyxml2::XMLElement* object = set ? set->FirstChildElement("Engine::GameObject") : nullptr; object;
         object = object->NextSiblingElement("Engine::GameObject"))
    {
        const tinyxml2::XMLElement* name = object->FirstChildElement("Name");
        const tinyxml2::XMLElement* components = object->FirstChildElement("Components");
        const tinyxml2::XMLElement* transform =
            components ? components->FirstChildElement("Engine::TransformComp") : nullptr;
        const tinyxml2::XMLElement* local = transform ? transform->FirstChildElement("Local") : nullptr;
        const tinyxml2::XMLElement* translate = local ? local->FirstChildElement("Translate") : nullptr;
        const tinyxml2::XMLElement* scale = local ? local->FirstChildElement("Scale") : nullptr;
        if (!name || !translate || !scale)
            continue;
        // Names are the keys, so of two objects with the same name the later one in the file wins.
        // A coordinate missing from the file reads as 0.
        layout[name->Attribute("value") ? name->Attribute("value") : ""] = {
            translate->FloatAttribute("x"), translate->FloatAttribute("y"), scale->FloatAttribute("x"),
            scale->FloatAttribute("y")};
    }
    return layout;
}
} // namespace

/// Real frames with OpenGL: the levels' opening animations advance as they are drawn.
class DrawnMenuTest : public MenuTest
{
  protected:
    // The graphics kind is chosen before the base set-up runs, just as MenuScreenTest chooses it
    // in its constructor.
    void SetUp() override
    {
        graphics = TestPlatform::Graphics::OpenGL;
        MenuTest::SetUp();
    }
};

TEST_F(DrawnMenuTest, ThePauseOverlayIsDrawnAndHitWhereItsFilePutsItInEverySceneAtEverySize)
{
    // Read from the same file the menu loads, so moving a button in the file moves the expectation
    // with it.
    const std::map<std::string, Rect> authored = AuthoredLayout(Game::MenuManager::PauseMenuFile);
    ASSERT_FALSE(authored.empty());
    const char* scenes[] = {"./data/Scenes/Prologue.xml", "./data/Scenes/Level1.xml",
                            "./data/Scenes/Level2.xml",   "./data/Scenes/Sandbox.xml",
                            "./data/Scenes/Playground.xml", "./data/Scenes/DrawingRange.xml"};
    const struct
    {
        float width, height;
        bool fullscreen;
    } sizes[] = {{960, 540, false}, {1280, 720, false}, {1600, 900, false}, {1920, 1080, false},
                 {TestPlatform::DesktopWidth, TestPlatform::DesktopHeight, true}};
    Window* window = WindowManager::Instance()->mainWindow;
    for (const char* path : scenes)
    {
        Scene::Instance()->currentPath.clear();
        LoadSceneFile(path);
        Frames(5);
        // A level's opening holds the pause back; where the overlay goes is what is tested here.
        app->levelEnding = false;
        for (const auto& size : sizes)
        {
            SCOPED_TRACE(std::string(path) + " at " + std::to_string(int(size.width)) + " x " +
                         std::to_string(int(size.height)) + (size.fullscreen ? " (full screen)" : ""));
            // Toggles only when the mode differs. The last size is full screen, so the first size
            // of the next scene has to switch back to a window here.
            if (size.fullscreen != window->fullscreen)
                window->ToggleFullscreen();
            if (!size.fullscreen)
                window->SetWindowed(true, size.width, size.height);
            Frame();
            ASSERT_EQ(window->width, size.width);
            TapKey(Key::Escape);
            // The buttons that answer the cursor (not the title and the dim backdrop).
            std::vector<const GameObject*> shown;
            // A button may also sit on objects that show no hover feedback; those are left out, as
            // the hover check below would fail for them.
            for (const GameObject* object : Menu()->pauseObjects)
                if (const auto* button = object->GetComponent<Game::IButton>(true); button && button->ShowsFeedback())
                    shown.push_back(object);
            ASSERT_GE(shown.size(), 4u) << "Resume, Options, Main menu and Quit at least";
            for (const GameObject* object : shown)
            {
                ASSERT_TRUE(authored.count(object->name)) << object->name;
                const Rect& piece = authored.at(object->name);
                const DrawnRect drawn = Drawn(*object);
                // One factor from the width serves both axes. With a view 9.6 wide, a 960 x 540
                // window gives 100 pixels per unit, so a button centred at y = 1 belongs at row
                // 270 - 100 = 170; y is subtracted because rows count down from the top.
                const float pixelsPerUnit = size.width / Game::IButton::AuthoredViewWidth;
                EXPECT_NEAR(drawn.centre.x, size.width / 2.0f + piece.x * pixelsPerUnit, 1.0f) << object->name;
                EXPECT_NEAR(drawn.centre.y, size.height / 2.0f - piece.y * pixelsPerUnit, 1.0f) << object->name;
                EXPECT_NEAR(drawn.size.x, piece.width * pixelsPerUnit, 1.0f) << object->name;
                EXPECT_NEAR(drawn.size.y, piece.height * pixelsPerUnit, 1.0f) << object->name;
                EXPECT_GE(drawn.centre.y - drawn.size.y / 2.0f, 0.0f) << object->name << " is inside the window";
                EXPECT_LE(drawn.centre.y + drawn.size.y / 2.0f, size.height) << object->name << " is inside the window";
            }
            // Checks each pair: with the cursor over button i, button j must be grown exactly when
            // i equals j. Four buttons make 16 checks, which also catches one that stays lit after
            // the cursor has moved on.
            for (size_t i = 0; i < shown.size(); ++i)
            {
                MoveMouseOver(*shown[i]);
                Frames(3);
                for (size_t j = 0; j < shown.size(); ++j)
                    EXPECT_EQ(shown[j]->GetComponent<Game::IButton>(true)->Grown(), i == j)
                        << "the cursor over " << shown[i]->name << ": " << shown[j]->name
                        << (i == j ? " does not light" : " lights");
            }
            // Near the lower left corner of the view, away from the buttons, with frames for the
            // last one to shrink. A button still grown would spoil the sizes measured in the next
            // round.
            MoveMouseTo(-4.5f, -2.5f);
            Frames(3);
            TapKey(Key::Escape);
            ASSERT_TRUE(Menu()->pauseObjects.empty()) << "the overlay closes";
        }
    }
}

// Under the pause menu the level stands still, and with it the brush cursor: it gives way to the
// system's arrow pointer, which follows the mouse over the menu, and comes back where the mouse is
// when the level resumes.
TEST_F(MenuTest, ThePauseMenuHasTheArrowPointerInsteadOfTheBrushCursor)
{
    LoadSceneFile("./data/Scenes/Level1.xml");
    Frames(3);
    app->levelEnding = false; // the level's opening holds the pause back
    const GameObject* selectorObject = Scene::Instance()->FindObject("Space_1/BrushSelector");
    ASSERT_NE(selectorObject, nullptr);
    const auto* selector = selectorObject->GetComponent<Game::BrushSelector>();
    ASSERT_NE(selector, nullptr);
    const Camera* camera = Scene::Instance()->mainCamera;
    // The mouse is placed in world coordinates, so its targets are offsets from the camera's
    // centre and stay in view wherever the level puts the camera.
    const Vec2 centre{camera->transform->local.translateX, camera->transform->local.translateY};
    // Reads slot 1, the brush cursor, afresh on each call, so the same lambda serves before and
    // after the pause.
    const auto cursorAt = [&]() -> Vec2
    {
        const Transform2D& at = selector->slots[1].transform->local;
        return {at.translateX, at.translateY};
    };
    MoveMouseTo(centre.x - 2.0f, centre.y + 1.0f);
    Frames(3);
    ASSERT_TRUE(selector->slots[1].sprite->IsEnabled()) << "the brush cursor shows in the level";
    EXPECT_NEAR(cursorAt().x, centre.x - 2.0f, 0.05f);
    EXPECT_LT(platform->CursorCounter(), 0) << "and the system pointer is hidden";

    TapKey(Key::Escape);
    ASSERT_TRUE(Menu()->IsPaused());
    // Moved while paused, 3.5 units to the right of the last spot. After resuming, the cursor must
    // appear here, and the 0.05 tolerance leaves no room for the old place.
    MoveMouseTo(centre.x + 1.5f, centre.y - 0.5f);
    Frames(3);
    // A slot without a sprite passes, as it has nothing to show.
    for (const auto& slot : selector->slots)
        EXPECT_FALSE(slot.sprite && slot.sprite->IsEnabled()) << "no brush icon stands still under the menu";
    EXPECT_GE(platform->CursorCounter(), 0) << "the arrow pointer shows over the menu";

    TapKey(Key::Escape);
    ASSERT_FALSE(Menu()->IsPaused());
    Frame();
    EXPECT_TRUE(selector->slots[1].sprite->IsEnabled()) << "the brush cursor is back";
    EXPECT_FALSE(selector->slots[0].sprite->IsEnabled()) << "and only it: the ring stays closed";
    EXPECT_NEAR(cursorAt().x, centre.x + 1.5f, 0.05f) << "where the mouse is";
    EXPECT_LT(platform->CursorCounter(), 0);
}

TEST_F(MenuTest, WhenEveryButtonIsGoneTheMenuLevelsEmpty)
{
    LoadScene(Object("Play", 0.0f, 0.0f, 2.0f, 1.0f, SpriteXml() + "<Game::LoadButton/>"));
    Frame();
    EXPECT_EQ(Menu()->menuLevels.size(), 1u);
    // A frame runs before the checks, so the menu can drop the destroyed button and, with no
    // button left, its only level.
    Scene::Instance()->FindObject("Space_1/Play")->Destroy();
    Frame();
    EXPECT_TRUE(Menu()->buttons.empty());
    EXPECT_TRUE(Menu()->menuLevels.empty());
}

} // namespace Testing
