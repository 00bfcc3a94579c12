/*
 * Checks the menu buttons that animate something before or instead of opening a menu: one moves
 * and zooms the camera, the other slides objects away and then opens a sub-menu. The tests click a
 * button, stop part way to look at the motion, then run past its end and compare the final
 * transforms. Timing rests on the virtual clock of 1/60 s a frame, so the half-second moves end
 * within the 40 frames that are usually allowed.
 */
#include "MenuTest.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "game/frontend/ExtenderMoveButton.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/MoveButton.h"

#include <cmath>

using namespace Engine;

namespace Testing
{

namespace
{
// The object must exist, as the lookup is not checked. The pointer belongs to the scene and may be
// kept while the object lives.
TransformComp* TransformOf(const std::string& path)
{
    return Scene::Instance()->FindObject(path)->GetComponent<TransformComp>();
}
} // namespace

class MoveButtonTest : public MenuTest
{
  protected:
    void SetUp() override
    {
        // The button moves the camera to (4, -2) and halves its view, from 9.6 x 5.4 to 4.8 x 2.7.
        // "Back" is an ordinary sprite without a button of its own; it acts as the way back
        // because ArrowPath names it.
        MenuTest::SetUp();
        LoadScene(
            Object("Menu", 0.0f, 0.0f, 1.0f, 1.0f, "<Game::DummyMenu/>") +
            Object(
                "Credits", 3.0f, -2.0f, 2.0f, 0.6f,
                SpriteXml() +
                    "<Game::MoveButton><MovingCamera x=\"4\" y=\"-2\"/><ScalingCamera x=\"0.5\" y=\"0.5\"/>" +
                    Value("Time", "0.5") + Value("ArrowPath", "Back") + "</Game::MoveButton>") +
            Object("Back", 6.0f, -3.0f, 0.5f, 0.5f, SpriteXml()));
        Frame();
        camera = TransformOf("Space_1/Camera");
    }
    TransformComp* camera = nullptr;
};

// ClickLeft is not used here because its second frame would count towards the move. The release is
// queued instead and arrives with the first of the 14 measured frames.
TEST_F(MoveButtonTest, AClickPansAndZoomsTheCameraEasedAndEscapeBringsItBack)
{
    MoveMouseTo(3.0f, -2.0f);
    Frames(2);
    PressLeft();
    Frame();
    ReleaseLeft();
    // 14 frames into the half-second move the eased share is sin(p x pi / 2), p = (14 / 60) / 0.5.
    Frames(14);
    // p is 0.467, so s is about 0.669: the camera should be near x = 2.68 and y = -1.34, with a
    // view about 6.39 wide.
    const float s = std::sin(14.0f / 60.0f / 0.5f * 3.14159265f / 2.0f);
    EXPECT_NEAR(camera->local.translateX, 4.0f * s, 0.01f);
    EXPECT_NEAR(camera->local.translateY, -2.0f * s, 0.01f);
    EXPECT_NEAR(camera->local.scaleX, 9.6f - s * 4.8f, 0.01f);
    // Now 44 frames, or 0.73 s, have passed since the press, beyond the half second, and the
    // camera must rest exactly on its target without overshooting.
    Frames(30);
    EXPECT_FLOAT_EQ(camera->local.translateX, 4.0f);
    EXPECT_FLOAT_EQ(camera->local.translateY, -2.0f);
    EXPECT_FLOAT_EQ(camera->local.scaleX, 4.8f);
    EXPECT_FLOAT_EQ(camera->local.scaleY, 2.7f);

    TapKey(Key::Escape);
    Frames(40);
    EXPECT_FLOAT_EQ(camera->local.translateX, 0.0f) << "Escape while away brings the camera home";
    EXPECT_FLOAT_EQ(camera->local.scaleX, 9.6f);
    EXPECT_TRUE(Menu()->IsPaused()) << "and the main menu stays up";
    // A second Escape at home guards against the return move being played again or turned round.
    TapKey(Key::Escape);
    Frames(40);
    EXPECT_FLOAT_EQ(camera->local.translateX, 0.0f) << "at home Escape moves nothing";
}

// From home the arrow at (6, -3) lies outside the view, which ends at x = 4.8 and y = -2.7. After
// the move the view spans x 1.6 to 6.4 and y -3.35 to -0.65, so the arrow can be reached.
TEST_F(MoveButtonTest, TheArrowUnderTheCursorBringsTheCameraBack)
{
    MoveMouseTo(3.0f, -2.0f);
    Frames(2);
    ClickLeft();
    Frames(40);
    // The camera must have arrived before the next mouse move, because MoveMouseTo converts the
    // point with the camera's current position and scale.
    ASSERT_FLOAT_EQ(camera->local.translateX, 4.0f);
    // The arrow at (6, -3) seen through the moved camera.
    MoveMouseTo(6.0f, -3.0f);
    Frame();
    ClickLeft();
    Frames(40);
    EXPECT_FLOAT_EQ(camera->local.translateX, 0.0f);
}

// The objects and distances are two lists matched by index: Space_1/Title goes up by 1.5, from y =
// 2 to 3.5, in half a second.
TEST_F(MenuTest, TheSlidingOpenerMovesItsObjectsThenOpensTheSubMenu)
{
    scratch->Write("data/Scenes/test_slide.xml",
                   "<root><Set>" +
                       Object("Sub", 0.0f, 0.0f, 2.0f, 0.6f, SpriteXml() + "<Game::ExtenderButton/>") +
                       "</Set></root>");
    LoadScene(Object("Title", 0.0f, 2.0f, 4.0f, 1.0f, SpriteXml()) +
              Object("Open", 0.0f, -2.0f, 2.0f, 0.6f,
                     SpriteXml() + "<Game::ExtenderMoveButton>" +
                         Value("Path", "./data/Scenes/test_slide.xml") +
                         StringList("Objects", {"Space_1/Title"}) + Vec2List("Distances", {{0.0f, 1.5f}}) +
                         Value("Lerping_Time", "0.5") + "</Game::ExtenderMoveButton>"));
    Frame();
    MoveMouseTo(0.0f, -2.0f);
    Frames(2);
    ClickLeft();
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/Sub"), nullptr) << "the slide comes first";
    // The two frames of the click leave the title somewhere between its start and its end, which
    // shows that it slides and does not jump.
    const TransformComp* title = TransformOf("Space_1/Title");
    EXPECT_GT(title->local.translateY, 2.0f);
    EXPECT_LT(title->local.translateY, 3.5f);
    Frames(40);
    EXPECT_FLOAT_EQ(title->local.translateY, 3.5f);
    ASSERT_NE(Scene::Instance()->FindObject("Space_1/Sub"), nullptr);
    // One level for the opener's own menu and one for the sub-menu it has just opened.
    EXPECT_EQ(Menu()->menuLevels.size(), 2u);
    auto* opener = Scene::Instance()->FindObject("Space_1/Open")->GetComponent<Game::ExtenderMoveButton>();
    EXPECT_TRUE(opener->opened);
    // Shutting the opener down takes its sub-menu with it.
    Scene::Instance()->FindObject("Space_1/Open")->Destroy();
    // The destroyed opener has this one frame to remove its sub-menu as well.
    Frame();
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/Sub"), nullptr);
}

} // namespace Testing
