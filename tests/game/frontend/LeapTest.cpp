/*
 * Runs the title's character through simulated frames: a leap off its ledge that ends in a scene
 * change, a leap refused because the target scene is broken, and an overlay opened while the
 * character is still dropping. Each test writes the scene file it needs to the scratch folder,
 * loads a scene put together from XML pieces and clicks a button at its world position after
 * letting the pointer rest there for two frames. The outcome is read from the character's
 * transform, the button's launching flag, the application state and the message boxes.
 */
#include "MenuTest.h"
#include "support/XmlPieces.h"

#include "engine/app/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "game/frontend/LoadButton.h"
#include "game/frontend/MenuManager.h"
#include "game/player/PlayerController.h"


using namespace Engine;

namespace Testing
{

namespace
{
// The shipped character standing at (x, y).
std::string Character(float x, float y)
{
    return XmlPieces::ShippedPlayer(x, y);
}
} // namespace

TEST_F(MenuTest, TheContinueButtonMakesTheCharacterLeapOffThenLoads)
{
    // Nothing unlocked: the main menu's controller points "Continue" at the prologue.
    scratch->Write("data/Scenes/Prologue.xml", "<root/>");
    // The ground is 5 wide around x -2.4 and its top lies at y 0, so it ends at x 0.1 and the
    // character at x 0 stands right at the edge. "Continue" is given Saved.xml here, but the
    // menu's controller replaces that path.
    LoadScene(Object("Menu", 0.0f, 0.0f, 1.0f, 1.0f, "<Game::DummyMenu/>") +
              Object("Ground", -2.4f, -0.25f, 5.0f, 0.5f, BodyXml(5.0f, 0.5f)) + Character(0.0f, 0.6f) +
              Object("Continue", -3.0f, 2.0f, 2.0f, 0.6f,
                     SpriteXml() + "<Game::LoadButton>" + Value("Path", "./data/Scenes/Saved.xml") +
                         Value("Kokopelly", "Space_1/Player") + Value("ChangingHeight", "-1") +
                         "</Game::LoadButton>") +
              Object("Quit", 3.0f, 2.0f, 2.0f, 0.6f,
                     SpriteXml() + "<Game::LoadButton><Exit value=\"true\"/></Game::LoadButton>"));
    ASSERT_NE(Scene::Instance()->FindObject("Space_1/Player"), nullptr) << Log();
    Frames(60); // the character lands and stands
    const TransformComp* body =
        Scene::Instance()->FindObject("Space_1/Player")->GetComponent<TransformComp>();
    const float startX = body->local.translateX;
    // The button's ChangingHeight is -1, so the character must start above it, or the drop checked
    // at the end would prove nothing.
    ASSERT_GT(body->local.translateY, -1.0f);

    MoveMouseTo(-3.0f, 2.0f);
    Frames(2);
    ClickLeft();
    auto* quit = Scene::Instance()->FindObject("Space_1/Quit")->GetComponent<Game::LoadButton>();
    auto* go = Scene::Instance()->FindObject("Space_1/Continue")->GetComponent<Game::LoadButton>();
    // The click only starts the leap. The application is still running here, and the scene changes
    // later, when the character has fallen far enough.
    EXPECT_TRUE(go->launching);
    EXPECT_FALSE(quit->IsEnabled()) << "the other buttons are off during the leap";
    EXPECT_EQ(app->state, Application::Running);
    float highest = body->local.translateY;
    int frames = 0;
    // The limit of 600 frames turns a leap that never ends into a failed ASSERT below instead of
    // an endless loop.
    for (; frames < 600 && app->state == Application::Running; ++frames)
    {
        Frame();
        // The peak has to be gathered on the way, since the character ends below -1 and its last
        // position says nothing of the rise.
        highest = std::max(highest, body->local.translateY);
    }
    ASSERT_EQ(app->state, Application::Reload) << "the scene changes once the character has dropped";
    EXPECT_EQ(Scene::Instance()->nextPath, "./data/Scenes/Prologue.xml");
    EXPECT_GT(body->local.translateX, startX + 0.1f) << "it leapt to the right, off the ledge";
    EXPECT_GT(highest, 0.9f) << "upwards first";
    EXPECT_LT(body->local.translateY, -1.0f);
}

} // namespace Testing

namespace Testing
{

// The target scene is checked when the button is clicked, before the character is set moving, so a
// broken file costs one message box and the menu runs on.
TEST_F(MenuTest, AnUnreadableSceneStopsTheLeapBeforeItStarts)
{
    // Nothing unlocked sends "Continue" to the prologue, which this scratch folder holds broken.
    scratch->Write("data/Scenes/Prologue.xml", "<root><Spaces>");
    LoadScene(Object("Menu", 0.0f, 0.0f, 1.0f, 1.0f, "<Game::DummyMenu/>") +
              Object("Ground", -2.4f, -0.25f, 5.0f, 0.5f, BodyXml(5.0f, 0.5f)) + Character(0.0f, 0.6f) +
              Object("Continue", -3.0f, 2.0f, 2.0f, 0.6f,
                     SpriteXml() + "<Game::LoadButton>" + Value("Kokopelly", "Space_1/Player") +
                         Value("ChangingHeight", "-1") + "</Game::LoadButton>"));
    Frames(60);
    const TransformComp* body =
        Scene::Instance()->FindObject("Space_1/Player")->GetComponent<TransformComp>();
    const float x = body->local.translateX;
    MoveMouseTo(-3.0f, 2.0f);
    Frames(2);
    ClickLeft();
    // Half as many frames again as the landing would hide nothing: a leap begun by mistake would
    // have moved the character by more than 0.05 in this time.
    Frames(30);
    EXPECT_FALSE(
        Scene::Instance()->FindObject("Space_1/Continue")->GetComponent<Game::LoadButton>()->launching);
    EXPECT_NEAR(body->local.translateX, x, 0.05f) << "the character stays on its ledge";
    ASSERT_EQ(platform->MessageBoxes().size(), 1u);
    EXPECT_EQ(platform->MessageBoxes()[0].text, "No valid XML format!\n./data/Scenes/Prologue.xml");
    EXPECT_EQ(app->state, Application::Running);
}

} // namespace Testing

namespace Testing
{

// A panel opened over the title's character while it is still moving (just after the menu came, or the
// credits that open by themselves after the last level): the panel's solid body answers the mouse but
// does not shove the character off its ledge.
TEST_F(MenuTest, AnOverlayOpenedOverTheMovingCharacterLeavesItOnItsLedge)
{
    // The panel is 4.8 to each side of the centre and 2.7 up and down, so its body overlaps the
    // character at (4.2, 0.6).
    scratch->Write("data/Scenes/test_panel.xml",
                   "<root><Set>" + Object("Panel", 0.0f, 0.0f, 9.6f, 5.4f, SpriteXml() + BodyXml(9.6f, 5.4f)) +
                       "</Set></root>");
    LoadScene(Object("Menu", 0.0f, 0.0f, 1.0f, 1.0f, "<Game::DummyMenu/>") +
              Object("Ground", 2.4f, -0.25f, 5.0f, 0.5f, BodyXml(5.0f, 0.5f)) + Character(4.2f, 0.6f) +
              Object("Opener", -3.0f, 2.0f, 2.0f, 0.6f,
                     SpriteXml() + "<Game::ExtenderButton>" + Value("Path", "./data/Scenes/test_panel.xml") +
                         "</Game::ExtenderButton>"));
    const TransformComp* body =
        Scene::Instance()->FindObject("Space_1/Player")->GetComponent<TransformComp>();
    ASSERT_NE(body, nullptr) << Log();
    // Unlike the other tests, this one does not wait 60 frames for the landing, because the
    // overlay has to open while the character is in motion.
    MoveMouseTo(-3.0f, 2.0f);
    Frames(2);
    ClickLeft(); // the character is still dropping onto the ledge
    ASSERT_NE(Scene::Instance()->FindObject("Space_1/Panel"), nullptr) << Log();
    // Time enough for a push to show, either as a sideways shift of more than 0.05 or as a fall
    // below the ledge's top at y 0.
    Frames(120);
    EXPECT_NEAR(body->local.translateX, 4.2f, 0.05f) << "where it stood";
    EXPECT_GT(body->local.translateY, 0.0f) << "on its ledge";
}

} // namespace Testing
