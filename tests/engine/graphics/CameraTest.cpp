/*
 * Checks how a camera's transform and viewport together make a view, and how points pass between
 * window pixels, counted from the window centre, and world units. Other tests cover the start
 * transform, which depends on whether the camera was made in code or read from keys, and the
 * choice of the scene's main camera. Initialising a space writes the camera's transform, so tests
 * set flags, viewports and keys before it and positions after it. The main camera, the mouse
 * position and TransformComp::drawAlpha are shared state that the tests set themselves.
 */
#include "support/GLSceneTest.h"

#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"
#include "engine/window/InputManager.h"

using namespace Engine;

namespace Testing
{

class CameraTest : public GLSceneTest
{
  protected:
    // The camera comes back uninitialised, so a test can still give it a viewport, a flag or
    // stored keys before the space is initialised.
    Camera* Plain(Space* space, const std::string& name)
    {
        return Factory::Instance()->AddComponent<Camera>(AddObject(space, name));
    }
    /// "Eye", a plain camera alone in an initialised space, moved to (x, y).
    Camera* EyeAt(float x, float y)
    {
        Space* space = AddSpace("Space_1");
        Camera* camera = Plain(space, "Eye");
        space->Initialize();
        // Set after Initialize, because that writes the camera's transform; the scale it chose,
        // 9.6 by 5.4, is left alone.
        camera->transform->local.translateX = x;
        camera->transform->local.translateY = y;
        return camera;
    }
    // Wraps the keys in one root element, as XML needs a single root. A failed ASSERT leaves this
    // helper but not the calling test, which would then go on with a camera that has read nothing.
    void Read(Camera& camera, const std::string& keys)
    {
        const std::string text = "<root>" + keys + "</root>";
        XMLSerializer reader(ISerializer::Reading);
        ASSERT_TRUE(reader.LoadText(text.c_str(), text.size()));
        camera.Deserialize(reader);
    }
};

TEST_F(CameraTest, ACameraMadeInCodeShowsAHundredPixelsPerUnit)
{
    Space* space = AddSpace("Space_1");
    Camera* camera = Plain(space, "Eye");
    // The capture has to start before Initialize, which is what prints the scale line.
    Console::BeginCapture();
    space->Initialize();
    EXPECT_NE(Console::EndCapture().find("Name Eye scale (9.6,5.4)\n"), std::string::npos);
    // The main viewport is 960 x 540 pixels; at a hundred pixels per unit that is 9.6 x 5.4 units.
    EXPECT_FLOAT_EQ(camera->transform->local.scaleX, 9.6f);
    EXPECT_FLOAT_EQ(camera->transform->local.scaleY, 5.4f);
    EXPECT_EQ(camera->GetViewport(), ResourceReference::Default<Viewport>());
    EXPECT_EQ(space->cameras.count(camera), 1u);
}

TEST_F(CameraTest, ScreenAndWorldConversions)
{
    Camera* camera = EyeAt(3.0f, 2.0f);
    const Vec2 centre = camera->ScreenToWorld({0, 0});
    EXPECT_FLOAT_EQ(centre.x, 3.0f);
    EXPECT_FLOAT_EQ(centre.y, 2.0f);
    // 480 pixels are 4.8 units and 270 are 2.7, so the corner lies at 3 + 4.8 = 7.8 and 2 + 2.7 =
    // 4.7.
    const Vec2 corner = camera->ScreenToWorld({480, 270});
    EXPECT_FLOAT_EQ(corner.x, 7.8f);
    EXPECT_FLOAT_EQ(corner.y, 4.7f);
    const Vec2 back = camera->WorldToScreen({7.8f, 4.7f});
    EXPECT_NEAR(back.x, 480.0f, 1e-3f);
    EXPECT_NEAR(back.y, 270.0f, 1e-3f);
    const Matrix4 vp = camera->GetViewProjection();
    // Clip space is 2 wide, so a view of 9.6 units scales x by 2 / 9.6. Column 3 holds the
    // translation, which brings the camera's x of 3 to clip 0.
    EXPECT_FLOAT_EQ(vp(0, 0), 2.0f / 9.6f);
    EXPECT_FLOAT_EQ(vp(0, 3), -3.0f * 2.0f / 9.6f) << "centred on the camera";
    // The depth row applied to a point with z = 0 and w = 1.
    const float ndcZ = vp(2, 2) * 0.0f + vp(2, 3);
    EXPECT_GT(ndcZ, -1.0f) << "objects at depth 0 lie inside the depth range";
    EXPECT_LT(ndcZ, 1.0f);
    camera->viewport.reset();
    EXPECT_EQ(camera->WorldToScreen({1, 2}), (Vec2{1, 2})) << "unchanged without a viewport";
}

TEST_F(CameraTest, TheViewIsDrawnBetweenTheLastTwoStepPosesWhileTheMouseReadsThePoseNow)
{
    Space* space = AddSpace("Space_1");
    Camera* camera = Plain(space, "Eye");
    space->Initialize();
    camera->transform->local.translateX = 1.0f;
    // KeepStepPose records x = 1 as the start of the blend, so it must come before the move to x =
    // 2. With drawAlpha at 0.25 the view is drawn at 1 + 0.25 * (2 - 1) = 1.25.
    camera->transform->KeepStepPose();
    camera->transform->local.translateX = 2.0f; // the step moved the camera right
    TransformComp::drawAlpha = 0.25f;
    EXPECT_FLOAT_EQ(camera->GetViewProjection()(0, 3), -1.25f * 2.0f / 9.6f) << "a quarter of the way";
    EXPECT_NEAR(camera->DrawnWorldToScreen({1.25f, 0.0f}).x, 0.0f, 1e-4f) << "drawn at the window centre";
    EXPECT_FLOAT_EQ(camera->ScreenToWorld({0, 0}).x, 2.0f) << "the mouse meets the world the step left";
    EXPECT_NEAR(camera->WorldToScreen({2.0f, 0.0f}).x, 0.0f, 1e-4f);
    // At 1 the drawn pose is the pose now, so both conversions must agree exactly.
    TransformComp::drawAlpha = 1.0f;
    EXPECT_FLOAT_EQ(camera->GetViewProjection()(0, 3), -2.0f * 2.0f / 9.6f);
    EXPECT_EQ(camera->DrawnWorldToScreen({3.0f, 1.0f}), camera->WorldToScreen({3.0f, 1.0f}));
}

TEST_F(CameraTest, TheCursorWorldPointGoesThroughTheMainCamera)
{
    Camera* camera = EyeAt(3.0f, 2.0f);
    // Cleared by hand, so the first reading doesn't depend on whether initialising gave this
    // camera the role.
    Scene::Instance()->mainCamera = nullptr;
    InputManager::Instance()->mousePosition = {40, 30};
    EXPECT_EQ(Camera::CursorWorldPoint(), (Vec2{40, 30})) << "without a main camera the pixel position is used";
    // A camera at (3, 2) showing 9.6 x 5.4 world units through the 960 x 540 main viewport.
    Scene::Instance()->mainCamera = camera;
    const Vec2 world = Camera::CursorWorldPoint();
    // 40 pixels are 0.4 units and 30 are 0.3, added to the camera's position (3, 2).
    EXPECT_NEAR(world.x, 3.4f, 1e-4f);
    EXPECT_NEAR(world.y, 2.3f, 1e-4f);
    InputManager::Instance()->mousePosition = {480, 270};
    const Vec2 corner = Camera::CursorWorldPoint();
    EXPECT_NEAR(corner.x, 7.8f, 1e-4f);
    EXPECT_NEAR(corner.y, 4.7f, 1e-4f);
    Scene::Instance()->mainCamera = nullptr;
}

TEST_F(CameraTest, AnOffsetViewportShiftsTheMouseAsWritten)
{
    // This viewport is the right half of the 960 pixel wide window. Its middle lies 720 pixels
    // from the left edge, which is 240 to the right of the window centre, so (240, 0) must give
    // the camera's own position.
    const auto right = ResourceReference::CachedOrLoaded<Viewport>(
        scratch->Write("right.viewport", "480,0 480,540 1,0,0,0,1"));
    Space* space = AddSpace("Space_1");
    Camera* camera = Plain(space, "Eye");
    camera->SetViewport(right);
    space->Initialize();
    // 4.8 x 5.4 units over 480 x 540 pixels keeps a hundred pixels per unit.
    camera->transform->local = {0, 0, 4.8f, 5.4f, 0};
    const Vec2 centreOfRightHalf = camera->ScreenToWorld({240, 0});
    EXPECT_FLOAT_EQ(centreOfRightHalf.x, 0.0f);
    EXPECT_FLOAT_EQ(centreOfRightHalf.y, 0.0f);
}

TEST_F(CameraTest, ACameraReadFromAFileStartsAtItsStoredTransform)
{
    Space* space = AddSpace("Space_1");
    Camera* stored = Plain(space, "Stored");
    Read(*stored,
         "<Viewport value=\"./data/Viewports/Main.viewport\"/><Game_start_tr><Translate x=\"1\" y=\"2\"/>"
         "<Scale x=\"16\" y=\"9\"/><Rotate value=\"0\"/></Game_start_tr>");
    Camera* bare = Plain(space, "Bare");
    // There is no start transform among these keys. Because the camera was read, it still starts
    // at the default one with scale 1 x 1, not at the 9.6 x 5.4 of a camera made in code.
    Read(*bare, "<Viewport value=\"./data/Viewports/Nowhere.viewport\"/>");
    space->Initialize();
    EXPECT_EQ(stored->transform->local, (Transform2D{1, 2, 16, 9, 0}));
    EXPECT_EQ(bare->transform->local, (Transform2D{0, 0, 1, 1, 0})) << "the default start transform";
    EXPECT_EQ(bare->GetViewport(), ResourceReference::Default<Viewport>())
        << "a missing viewport is the main one";
    XMLSerializer writer(ISerializer::Writing);
    stored->Serialize(writer);
    const std::string text = writer.ToText();
    EXPECT_NE(text.find("<Viewport value=\"./data/Viewports/Main.viewport\"/>"), std::string::npos) << text;
    // The order of the keys is checked too: the enabled flag comes before the viewport, and the
    // start transform before the main flag.
    EXPECT_LT(text.find("<Is_Enabled"), text.find("<Viewport"));
    EXPECT_LT(text.find("<Game_start_tr"), text.find("<Is_main"));
}

TEST_F(CameraTest, ACameraReadWithoutAViewportKeyKeepsItsStoredViewThroughTheMainViewport)
{
    Space* space = AddSpace("Space_1");
    Camera* camera = Plain(space, "Wide");
    Read(*camera, "<Game_start_tr><Translate x=\"0\" y=\"0\"/><Scale x=\"20\" y=\"11.25\"/>"
                  "<Rotate value=\"0\"/></Game_start_tr>");
    EXPECT_EQ(camera->GetViewport(), ResourceReference::Default<Viewport>())
        << "reading falls back to the main viewport";
    space->Initialize();
    EXPECT_EQ(camera->transform->local, (Transform2D{0, 0, 20, 11.25f, 0}))
        << "initialising keeps the file's view instead of 9.6 x 5.4";
}

TEST_F(CameraTest, TheFirstMainCameraWinsAndHandsTheRoleOn)
{
    Space* first = AddSpace("First", 0);
    Space* second = AddSpace("Second", 1);
    Camera* a = Plain(second, "A");
    Camera* b = Plain(first, "B");
    Camera* c = Plain(first, "C");
    // A sits in the second space, B and C in the first. A and B both carry the flag, and the
    // second space is initialised last, so A holds the role until ChooseMainCamera goes through
    // the spaces in order and finds B.
    a->isMain = b->isMain = true;
    first->Initialize();
    second->Initialize();
    Scene* scene = Scene::Instance();
    EXPECT_EQ(scene->mainCamera, a) << "the last one initialised with the flag";
    Camera::ChooseMainCamera();
    EXPECT_EQ(scene->mainCamera, b) << "spaces in scene order decide";
    // The role passes on during Destroy itself: the check comes before Factory::Update has run.
    b->owner->Destroy();
    EXPECT_EQ(scene->mainCamera, a) << "shutting the main camera down hands the role on";
    Factory::Instance()->Update();
    // Reading the flag as false makes the scene choose again. B is gone and nobody carries the
    // flag now, so C in the first space comes before A in the second.
    Read(*a, "<Is_main value=\"false\"/>");
    EXPECT_EQ(scene->mainCamera, c) << "without a flag, the first camera of the first space that has one";
    c->owner->SetOwner(nullptr);
    // This deletes the object directly, without the Destroy and Update that b went through.
    // Afterwards c is a dangling pointer, good for comparing but not for following.
    Factory::Instance()->DestroyNow(c->owner);
    EXPECT_NE(scene->mainCamera, c) << "a deleted camera never stays main";
}

} // namespace Testing
