/*
 * Exercises the cheat keys: G, O and D together switch a free-camera flag, which then allows
 * dragging objects to the cursor, zooming and panning. The scene holds two controllers, one on an
 * object with a body and one on an object without, so the tests cover both ways of moving and the
 * sharing of the flag. Keys and mouse messages are fed to the simulated platform and take effect
 * when a frame runs, so each step is followed by at least one frame.
 */
#include "MenuTest.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/Rigidbody.h"
#include "game/frontend/CheatController.h"
#include "game/level/CameraController.h"

#include <box2d/box2d.h>

using namespace Engine;

namespace Testing
{

// The flag is static and outlives a scene, so it is cleared both before loading and after each
// test; otherwise one test's cheats would still be on in the next.
class CheatTest : public MenuTest
{
  protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Game::CameraController::freeCamera = false;
        const std::string cheat =
            "<Game::CheatController><Is_Enabled value=\"true\"/><Zoom_factor value=\"3\"/>"
            "</Game::CheatController>";
        LoadScene(
            Object(
                "Hero", 0.0f, 1.0f, 0.5f, 0.5f,
                "<Engine::Rigidbody><Static_body value=\"false\"/></Engine::Rigidbody><Engine::ColliderBox>"
                "<Colliders><Box_0><Fixture_def/><Density value=\"1\"/><Friction value=\"0.5\"/>"
                "<isSensor value=\"false\"/><Restitution value=\"0\"/><Offset x=\"0\" y=\"0\"/>"
                "<Rotation value=\"0\"/><Size x=\"0.5\" y=\"0.5\"/></Box_0></Colliders>"
                "</Engine::ColliderBox>" +
                    cheat) +
            Object("Marker", -2.0f, 0.0f, 0.2f, 0.2f, cheat));
        Frame();
        hero = Scene::Instance()->FindObject("Space_1/Hero")->GetComponent<Rigidbody>()->body;
        camera = Scene::Instance()->FindObject("Space_1/Camera")->GetComponent<TransformComp>();
    }
    void TearDown() override
    {
        Game::CameraController::freeCamera = false;
        MenuTest::TearDown();
    }
    // G and O are held for a frame before D goes down, so D completes the combination. All three
    // are released and a frame is run afterwards, so that a second call presses D afresh and
    // switches the flag back.
    void ToggleCheats()
    {
        platform->Press(Key::Letter('G'));
        platform->Press(Key::Letter('O'));
        Frame();
        platform->Press(Key::Letter('D'));
        Frame();
        for (char c : {'G', 'O', 'D'})
            platform->Release(Key::Letter(c));
        Frame();
    }
    b2Body* hero = nullptr;
    TransformComp* camera = nullptr;
};

// If each of the two controllers flipped the flag on the same press, it would end where it began;
// a single flip per press is what makes it true here.
TEST_F(CheatTest, GODSwitchesTheSharedFlagOnAndOffForEveryInstance)
{
    ASSERT_NE(hero, nullptr);
    ToggleCheats();
    EXPECT_TRUE(Game::CameraController::freeCamera) << "two controllers saw D once: one switch, not two";
    ToggleCheats();
    EXPECT_FALSE(Game::CameraController::freeCamera);
    // D alone or G + D do nothing.
    platform->Press(Key::Letter('G'));
    Frame();
    platform->Press(Key::Letter('D'));
    Frame();
    EXPECT_FALSE(Game::CameraController::freeCamera);
}

// Runs the same keys without and then with the cheats. The keys are released in between, so the
// second attempt starts from fresh presses.
TEST_F(CheatTest, CtrlSpaceDragsTheObjectToTheCursorAndHoldsItStill)
{
    MoveMouseTo(2.0f, 1.5f);
    platform->Press(Key::Control);
    platform->Press(Key::Space);
    Frames(3);
    EXPECT_LT(hero->GetPosition().y, 1.0f) << "without the cheats the hero just falls";
    platform->Release(Key::Space);
    platform->Release(Key::Control);
    Frame();

    ToggleCheats();
    platform->Press(Key::Control);
    platform->Press(Key::Space);
    Frames(5);
    EXPECT_NEAR(hero->GetPosition().x, 2.0f, 0.02f);
    EXPECT_NEAR(hero->GetPosition().y, 1.5f, 0.02f);
    // Zeroed in every logic update; the physics step after it adds one step of gravity.
    const float oneStep = 9.81f / 60.0f + 1e-3f;
    EXPECT_NEAR(hero->GetLinearVelocity().y, 0.0f, oneStep) << "held still while Ctrl is down";
    const TransformComp* marker =
        Scene::Instance()->FindObject("Space_1/Marker")->GetComponent<TransformComp>();
    EXPECT_NEAR(marker->local.translateX, 2.0f, 0.02f)
        << "an object without a body is moved by its transform";

    platform->Release(Key::Control);
    Frame();
    platform->Release(Key::Space);
    Frame();
    EXPECT_NEAR(hero->GetLinearVelocity().y, 0.0f, oneStep) << "releasing Space zeroes the velocity once";
    EXPECT_TRUE(hero->IsEnabled());
    Frames(5);
    // Counting the frame in which Space was released, six steps from rest drop the hero about 21 x
    // 9.81 / 3600 = 0.057, just enough to bring it from 1.5 to below 1.45.
    EXPECT_LT(hero->GetPosition().y, 1.45f) << "then it falls again";
}

TEST_F(CheatTest, TheWheelZoomsAndTheMiddleButtonPans)
{
    // One controller at work: each one zooms and pans.
    Scene::Instance()->FindObject("Space_1/Marker")->GetComponent<Game::CheatController>()->SetEnabled(false);
    ToggleCheats();
    platform->Press(Key::Control);
    Frame();
    const float before = camera->local.scaleX;
    ASSERT_FLOAT_EQ(before, 9.6f);
    platform->Queue(PlatformMessage::WheelBy(1.0f));
    Frame();
    // The view grows by the zoom factor times the frame time: 9.6 x (1 + 3 / 60) = 10.08.
    EXPECT_NEAR(camera->local.scaleX, before * (1.0f + 3.0f / 60.0f), 1e-3f)
        << "a positive wheel enlarges the view";
    platform->Queue(PlatformMessage::WheelBy(-2.0f));
    Frame();
    EXPECT_LT(camera->local.scaleX, before) << "a negative wheel shrinks it";

    const float x = camera->local.translateX;
    MoveMouseTo(0.0f, 0.0f);
    Frame();
    // The middle button goes down in a frame of its own, with the cursor still at rest, so that
    // the following 50-pixel move is measured from a known point.
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonDown, 2));
    Frame();
    platform->Queue(PlatformMessage::Mouse(480 + 50, 270));
    Frame();
    EXPECT_LT(camera->local.translateX, x) << "dragging right pans the view left";
    // Fifty pixels are converted to world units by the view's width over the 960-pixel window,
    // then multiplied by 100 and the frame time. With a view 9.6 wide that would be 0.5 x 100 /
    // 60, about 0.83; the current width is used because the wheel has just changed it.
    EXPECT_NEAR(camera->local.translateX - x, -(50.0f * camera->local.scaleX / 960.0f) * 100.0f / 60.0f,
                0.05f);
}

} // namespace Testing
