/*
 * Checks how the follow camera picks its view from a chain of checkpoints, a dead zone and the
 * target's position, and how focus events and parallax layers behave around it. Small scenes are
 * built from XML, the target is moved by writing its transform, and the controller is then updated
 * directly, without whole frames. Most results are read from the controller's `desired` view,
 * since the camera itself approaches that view gradually. The last test works differently: it
 * moves the camera itself and runs whole frames, so that the layers following it are updated.
 */
#include "LevelFixture.h"

#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/objects/Factory.h"
#include "engine/objects/TransformComp.h"
#include "game/level/CameraCheckPoint.h"
#include "game/level/CameraController.h"

#include <cmath>

using namespace Engine;
using namespace Game;

namespace Testing
{
namespace
{
using namespace LevelXml;

// The tests fill this by position, so the order of the fields must stay as it is: in {"C0", 0, 0,
// "Space_1/BoxA", 1, 1, 9} the two ones are the size factors and the 9 is the lerp method. Fields
// left out keep the defaults below.
struct Checkpoint
{
    std::string name;
    float x = 0.0f;
    int order = 0;
    std::string box = "";
    float sizeX = 1.0f, sizeY = 1.0f;
    int lerpMethod = 1;
    float offsetX = 0.0f, offsetY = 0.0f;
    float bbTime = 1.0f;
};

std::string CheckpointXml(const Checkpoint& c)
{
    // A checkpoint lies at y = 0 and names Space_1/Camera as its controller. With size factors of
    // 1 and position factors of 0 the region is the box itself.
    return Object(c.name, Transform(c.x, 0) + "<Game::CameraCheckPoint>" +
                              Value("Sequence_order", std::to_string(c.order)) +
                              Value("Lerp_method", std::to_string(c.lerpMethod)) +
                              Vec("Size_factor", c.sizeX, c.sizeY) + Vec("Pos_factor", 0, 0) +
                              Vec("Offset_factor", c.offsetX, c.offsetY) + Bool("Set_size_x", true) +
                              Bool("Set_size_y", true) + Bool("Set_pos_x", true) + Bool("Set_pos_y", true) +
                              Value("BB_time", c.bbTime) + Value("Box_path", c.box) +
                              Value("Controller_path", "Space_1/Camera") + "</Game::CameraCheckPoint>");
}

// A camera of 16 x 9 world units starting at (startX, 0), following "Space_1/Target".
std::string CameraXml(const std::string& smallBox = "", float startX = 0.0f)
{
    // The start goes into both the object's transform and the camera's Game_start_tr, so the two
    // agree. The dead-zone tests rely on the push factor of 1: they expect the whole overhang to
    // be corrected.
    return Object("Camera", Transform(startX, 0) + "<Engine::Camera>" + Bool("Is_Enabled", true) +
                                "<Game_start_tr>" + Vec("Translate", startX, 0) + Vec("Scale", 16, 9) +
                                Value("Rotate", 0.0f) + "</Game_start_tr>" + Bool("Is_main", true) +
                                "</Engine::Camera>" + "<Game::CameraController>" +
                                Value("Target_path", "Space_1/Target") +
                                Value("Small_bounding_box", smallBox) + Value("Camera_push_factor", 1.0f) +
                                Value("Camera_center_factor", 0.0f) + Bool("Debug_lines", false) +
                                "</Game::CameraController>");
}

std::string Box(const std::string& name, float x, float y, float w, float h)
{
    // A box is nothing but a named transform: checkpoints find it by its path, and the target is
    // made the same way.
    return Object(name, Transform(x, y, w, h));
}

class CameraControllerTest : public LevelTest
{
  protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // The camera's creator is added on top of what LevelTest sets up, before a test loads a
        // scene that contains one.
        Factory::Instance()->RegisterCreator<Camera>();
        // The flag is static and outlives a scene, so it is reset before and after each test.
        CameraController::freeCamera = false;
    }
    void TearDown() override
    {
        CameraController::freeCamera = false;
        LevelTest::TearDown();
    }
    // Controller and transforms are looked up on each call. A reload replaces the objects, and a
    // pointer kept from before would then be stale.
    CameraController* Controller() const { return Get<CameraController>("Space_1/Camera"); }
    // These return references to the live transforms, so assigning to them moves the object.
    Transform2D& CameraPlacement() const { return Get<TransformComp>("Space_1/Camera")->local; }
    Transform2D& TargetPlacement() const { return Get<TransformComp>("Space_1/Target")->local; }
    void Update() { Controller()->Update(); }
};

TEST_F(CameraControllerTest, HalfwayBetweenTwoBoxesTheRegionIsTheirLinearBlend)
{
    // The target at x = 10 is halfway between the checkpoints at 0 and 20. The blend is therefore
    // (10 + 20) / 2 = 15 wide and (6 + 12) / 2 = 9 high, centred on x = 10.
    LoadScene(Scene(Space("Space_1", CameraXml() + Box("BoxA", 0, 0, 10, 6) + Box("BoxB", 20, 0, 20, 12) +
                                         CheckpointXml({"C0", 0, 0, "Space_1/BoxA"}) +
                                         CheckpointXml({"C1", 20, 1, "Space_1/BoxB"}) +
                                         Box("Target", 10, 0, 1, 1))));
    CameraController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->checkpoints.size(), 2u);
    Update();
    EXPECT_FLOAT_EQ(controller->desired.scaleY, 9.0f) << "the view takes the region's height 9";
    EXPECT_FLOAT_EQ(controller->desired.scaleX, 16.0f) << "and keeps the camera's 16:9 aspect";
    EXPECT_FLOAT_EQ(controller->desired.translateY, 0.0f) << "as tall as the region: centred on it";
    // The view (16 wide) is wider than the region (15, from 2.5 to 17.5): its min edge is aligned.
    EXPECT_FLOAT_EQ(controller->desired.translateX, 2.5f + 8.0f);
}

TEST_F(CameraControllerTest, TheCameraCoversHalfTheRemainingDistanceEachFrame)
{
    // The region reaches from 0 to 20 and is as high as the view, so the view keeps its size of 16
    // x 9. Centred at 8, it covers 0 to 16 with the target at 10 inside.
    LoadScene(Scene(Space("Space_1", CameraXml() + Box("BoxA", 10, 0, 20, 9) +
                                         CheckpointXml({"C0", 10, 0, "Space_1/BoxA"}) +
                                         Box("Target", 10, 0, 1, 1))));
    Update();
    const float goal = Controller()->desired.translateX;
    ASSERT_FLOAT_EQ(goal, 8.0f) << "the view's left edge is held at the region's left edge (0)";
    // The camera starts at 0 and goes to 4; the second update covers half of the remaining 4 and
    // brings it to 6, which is 0.75 of the goal.
    EXPECT_FLOAT_EQ(CameraPlacement().translateX, goal * 0.5f);
    EXPECT_FLOAT_EQ(CameraPlacement().scaleX, 16.0f);
    EXPECT_FLOAT_EQ(CameraPlacement().scaleY, 9.0f);
    Update();
    EXPECT_FLOAT_EQ(CameraPlacement().translateX, goal * 0.75f);
}

TEST_F(CameraControllerTest, ACheckpointLeftWithItsDefaultSizeFactorCollapsesTheRegion)
{
    // The checkpoint is written out here because CheckpointXml always gives a Size_factor, and
    // this test needs the file to leave it out.
    LoadScene(Scene(Space(
        "Space_1",
        CameraXml() + Box("BoxA", 3, 0, 20, 9) +
            Object("C0", Transform(3, 0) + "<Game::CameraCheckPoint>" + Value("Box_path", "Space_1/BoxA") +
                             Value("Controller_path", "Space_1/Camera") + "</Game::CameraCheckPoint>") +
            Box("Target", 3, 0, 1, 1))));
    Update();
    EXPECT_FLOAT_EQ(Controller()->desired.scaleY, 0.0f);
    EXPECT_FLOAT_EQ(Controller()->desired.scaleX, 0.0f);
    EXPECT_FLOAT_EQ(Controller()->desired.translateX, 3.0f)
        << "a zero-sized region pins the view to its centre";
}

TEST_F(CameraControllerTest, LerpMethodsAndTheLinearFallbackForUnknownOnes)
{
    // Each method blends from 2 to 10 at one half. Method 0 holds the start, 1 is linear, 2 fits
    // the squared fraction (2 + 8 x 0.25 = 4) and 3 follows a sine, about 7.66. The numbers 4, -1
    // and 1000 lie outside the known methods and must give the linear 6.
    const struct
    {
        int method;
        float expected;
    } cases[] = {{0, 2.0f}, {1, 6.0f},  {2, 4.0f},   {3, 2.0f + 8.0f * std::sin(0.25f * 3.14159265f)},
                 {4, 6.0f}, {-1, 6.0f}, {1000, 6.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(CameraCheckPoint::SelectLerp(c.method)(2.0f, 10.0f, 0.5f), c.expected, 1e-5f)
            << "Lerp_method " << c.method;
}

TEST_F(CameraControllerTest, AnOutOfRangeLerpMethodInAFileBlendsLinearlyAndSaysSo)
{
    // The 9 is the Lerp_method of C0. The layout is that of the halfway test, so a linear blend
    // gives the same height of 9.
    LoadScene(Scene(Space("Space_1", CameraXml() + Box("BoxA", 0, 0, 10, 6) + Box("BoxB", 20, 0, 20, 12) +
                                         CheckpointXml({"C0", 0, 0, "Space_1/BoxA", 1, 1, 9}) +
                                         CheckpointXml({"C1", 20, 1, "Space_1/BoxB"}) +
                                         Box("Target", 10, 0, 1, 1))));
    Update();
    EXPECT_FLOAT_EQ(Controller()->desired.scaleY, 9.0f);
    EXPECT_NE(Log().find("Lerp_method 9 is not 0 to 3"), std::string::npos) << Log();
}

TEST_F(CameraControllerTest, CheckpointsAreSortedByOrderThenByXAndLinked)
{
    // The file's order is deliberately not the sorted one. First has the largest x but order 0,
    // and Late the smallest x but order 2, so sorting by x alone would fail; Near and FarRight
    // share order 1 and are told apart by x.
    LoadScene(Scene(Space("Space_1", CameraXml() + CheckpointXml({"Late", -5, 2}) +
                                         CheckpointXml({"FarRight", 30, 1}) + CheckpointXml({"Near", 10, 1}) +
                                         CheckpointXml({"First", 50, 0}) + Box("Target", 0, 0, 1, 1))));
    // This is a reference to the controller's own list, so the removal below shows in it.
    const auto& list = Controller()->checkpoints;
    ASSERT_EQ(list.size(), 4u);
    const char* expected[] = {"First", "Near", "FarRight", "Late"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(list[i]->owner->name, expected[i]) << "position " << i;
        // The two ends of the chain have no neighbour and must hold null there.
        EXPECT_EQ(list[i]->prev, i > 0 ? list[i - 1] : nullptr);
        EXPECT_EQ(list[i]->next, i < 3 ? list[i + 1] : nullptr);
    }
    // Leaving the chain links the neighbours to each other.
    CameraCheckPoint* near = list[1];
    // The pointer was taken before the call, because afterwards list[1] is FarRight. The
    // checkpoint object itself still exists and can be asked for its controller.
    near->Shutdown();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->next, list[1]);
    EXPECT_EQ(list[1]->prev, list[0]);
    EXPECT_EQ(near->controller, nullptr);
}

TEST_F(CameraControllerTest, MissingTargetDeadZoneBoxesAndControllerAreTolerated)
{
    // Each reference in this scene leads nowhere: no Target, no dead zone, no box for C0 and no
    // controller for Stray.
    LoadScene(Scene(Space("Space_1", CameraXml("Space_1/NoDeadZone") +
                                         CheckpointXml({"C0", 0, 0, "Space_1/NoBox"}) +
                                         Object("Stray", Transform(0, 0) + "<Game::CameraCheckPoint>" +
                                                             Value("Controller_path", "Space_1/Nobody") +
                                                             "</Game::CameraCheckPoint>"))));
    CameraController* controller = Controller();
    EXPECT_EQ(controller->target, nullptr);
    EXPECT_EQ(controller->smallBox, nullptr);
    ASSERT_EQ(controller->checkpoints.size(), 1u) << "the checkpoint naming no controller never joins";
    EXPECT_NE(Log().find("Camera checkpoint Stray: no camera controller at \"Space_1/Nobody\""),
              std::string::npos);
    // A copy, not a reference, or the comparison after the updates would hold trivially.
    const Transform2D before = CameraPlacement();
    for (int i = 0; i < 5; ++i)
        Update();
    EXPECT_EQ(CameraPlacement(), before) << "without a target the camera stays";
    // The missing box counts as a unit square at the origin, scaled by the size factor (1, 1).
    EXPECT_FLOAT_EQ(controller->desired.scaleY, 1.0f);
}

// Three boxes along x; the target walks right past them and back.
class CameraChainTest : public CameraControllerTest
{
  protected:
    void SetUp() override
    {
        CameraControllerTest::SetUp();
        // The boxes are 60 wide around 0, 20 and 40, far wider than the view of 16. The dead
        // zone's scale is a fraction of the view: 0.25 x 16 = 4 units wide. The checkpoints differ
        // in offset and BB_time so that a test can tell whose value was used.
        LoadScene(Scene(Space(
            "Space_1", CameraXml("Space_1/DeadZone") + Box("BoxA", 0, 0, 60, 9) + Box("BoxB", 20, 0, 60, 9) +
                           Box("BoxC", 40, 0, 60, 9) + Object("DeadZone", Transform(0, 0, 0.25f, 0.5f)) +
                           CheckpointXml({"C0", 0, 0, "Space_1/BoxA", 1, 1, 1, 0.0f, 0.0f, 1.0f}) +
                           CheckpointXml({"C1", 20, 1, "Space_1/BoxB", 1, 1, 1, 0.25f, 0.0f, 0.5f}) +
                           CheckpointXml({"C2", 40, 2, "Space_1/BoxC", 1, 1, 1, -0.25f, 0.0f, 1.0f}) +
                           Box("Target", 0, 0, 1, 1))));
    }
    std::string Current() const
    {
        const CameraCheckPoint* c = Controller()->currentCheckpoint;
        return c ? c->owner->name : "none";
    }
};

TEST_F(CameraChainTest, WalkingAcrossThreeCheckpointsAdvancesOneSegmentAtATimeAndBack)
{
    CameraController* controller = Controller();
    Update();
    EXPECT_EQ(Current(), "C0");
    ASSERT_NE(controller->followingCheckpoint, nullptr);
    EXPECT_EQ(controller->followingCheckpoint->owner->name, "C1");
    // 25 lies between C1 at 20 and C2 at 40.
    TargetPlacement().translateX = 25.0f;
    Update();
    EXPECT_EQ(Current(), "C1") << "past the second box: its segment becomes current";
    EXPECT_EQ(controller->previousCheckpoint->owner->name, "C0");
    EXPECT_EQ(controller->followingCheckpoint->owner->name, "C2");
    EXPECT_FALSE(controller->movingBack);
    EXPECT_FLOAT_EQ(Get<TransformComp>("Space_1/DeadZone")->local.translateX, 0.25f)
        << "the dead zone moves to the new checkpoint's offset";
    TargetPlacement().translateX = 45.0f;
    Update();
    EXPECT_EQ(Current(), "C1") << "the last checkpoint has no next: the chain stays on its final segment";
    // 15 is less than C1's x of 20, so a single update steps back to the segment that starts at
    // C0.
    TargetPlacement().translateX = 15.0f;
    Update();
    EXPECT_EQ(Current(), "C0") << "back behind the current box: the previous segment is current again";
    EXPECT_TRUE(controller->movingBack);
    EXPECT_EQ(controller->followingCheckpoint->owner->name, "C1");
    EXPECT_EQ(controller->previousCheckpoint, nullptr);
}

TEST_F(CameraChainTest, TheDeadZonePushesTheViewSoTheTargetStaysInside)
{
    CameraController* controller = Controller();
    // Let the view settle first, so that the next change comes from the dead zone alone.
    for (int i = 0; i < 30; ++i)
        Update();
    // The dead zone is a quarter of the view wide (4 units) centred on the view: the target at 3 sticks
    // out by 1.5 on its right side.
    TargetPlacement().translateX = controller->desired.translateX + 3.0f;
    // The push is measured on `desired`; the camera itself covers just half the distance in one
    // update.
    const float before = controller->desired.translateX;
    Update();
    EXPECT_NEAR(controller->desired.translateX - before, 1.5f, 1e-4f);
}

TEST_F(CameraChainTest, GoingBackBlendsTheDeadZoneOffsetOverTheLeftCheckpointsTime)
{
    CameraController* controller = Controller();
    Update();
    TargetPlacement().translateX = 25.0f;
    // Forty updates take the view past C1's half second, so its offset of 0.25 applies in full.
    for (int i = 0; i < 40; ++i)
        Update();
    ASSERT_EQ(Current(), "C1");
    // Where the dead zone pushes the view with its offset at `offset` view widths (the boxes are wide: the
    // region never clamps the view here). The zone is 4 wide, the target 1.
    const auto expectedX = [&](float previousX, float offset, float targetX)
    {
        // With previousX = 20, offset 0.25 and the target at 15, the zone is centred at 24 and
        // spans 22 to 26. The target's left edge at 14.5 sticks out by 7.5, so the view moves to
        // 12.5. The target is narrower than the zone, hence at most one of the two conditions
        // applies.
        const float zoneCentre = previousX + offset * 16.0f;
        float push = 0.0f;
        if (targetX + 0.5f > zoneCentre + 2.0f)
            push += targetX + 0.5f - (zoneCentre + 2.0f);
        if (targetX - 0.5f < zoneCentre - 2.0f)
            push += targetX - 0.5f - (zoneCentre - 2.0f);
        return previousX + push;
    };
    // Back to x = 15: the offset blends from C1's 0.25 towards C0's 0 over C1's BB_time of half a second.
    TargetPlacement().translateX = 15.0f;
    // Each expectation starts from the view the controller last reported, so errors do not add up
    // from step to step.
    float previous = controller->desired.translateX;
    Update();
    ASSERT_TRUE(controller->movingBack);
    ASSERT_EQ(Current(), "C0");
    // An update counts as 1/60 second, so half a second is 30 steps. After the first the offset is
    // 0.25 x 29/30, about 0.2417, or 3.87 units; after the second it is 0.25 x 28/30, or 3.73
    // units.
    EXPECT_NEAR(controller->desired.translateX, expectedX(previous, 0.25f * (1.0f - 1.0f / 30.0f), 15.0f),
                1e-4f);
    previous = controller->desired.translateX;
    Update();
    EXPECT_NEAR(controller->desired.translateX, expectedX(previous, 0.25f * (1.0f - 2.0f / 30.0f), 15.0f),
                1e-4f);
    // With the two updates above this makes 42, well past the 30 of the blend.
    for (int i = 0; i < 40; ++i)
        Update();
    // After the blend the offset is C0's own (0): the zone is centred on the view.
    TargetPlacement().translateX = controller->desired.translateX + 6.0f;
    previous = controller->desired.translateX;
    Update();
    // The target's right edge is at 6.5 from the view's centre and the zone ends at 2, so the view
    // is pushed by 4.5.
    EXPECT_NEAR(controller->desired.translateX, expectedX(previous, 0.0f, TargetPlacement().translateX),
                1e-4f);
}

TEST_F(CameraChainTest, TheFreeCameraFlagKeepsDesiredUpdatingButFreezesTheCamera)
{
    CameraController* controller = Controller();
    Update();
    // Copied by value, so that it keeps the position from before the flag was set.
    const Transform2D frozen = CameraPlacement();
    CameraController::freeCamera = true;
    TargetPlacement().translateX = 25.0f;
    for (int i = 0; i < 10; ++i)
        Update();
    // Setting the flag stops just the last step, the camera's move towards `desired`. Checkpoints
    // and view go on, which is why the camera can resume without a reset.
    EXPECT_EQ(Current(), "C1") << "the follow state still advances";
    EXPECT_GT(controller->desired.translateX, frozen.translateX + 5.0f);
    EXPECT_EQ(CameraPlacement(), frozen) << "the camera does not move";
    CameraController::freeCamera = false;
    Update();
    EXPECT_GT(CameraPlacement().translateX, frozen.translateX) << "and follows again once the flag is off";
}

TEST_F(CameraChainTest, AFocusGlidesOntoTheObjectStaysAndGlidesBack)
{
    CameraController* controller = Controller();
    Update();
    // The event carries the address of this transform and the controller holds on to it, so it has
    // to live until the last update that uses it.
    Transform2D focus{30.0f, 4.0f, 8.0f, 4.5f, 0.0f};
    const Transform2D start = CameraPlacement();
    // The arguments are the mode to end in (1 stays on the object, 0 returns to following), the
    // blend time in seconds and the object to look at.
    EventHandler::Instance()->Broadcast(CameraController::FocusEvent(1, 0.5f, &focus));
    EXPECT_TRUE(controller->focusing);
    for (int i = 0; i < 15; ++i)
        Update();
    // Half way through the half second.
    EXPECT_NEAR(CameraPlacement().translateX, start.translateX + (30.0f - start.translateX) * 0.5f, 1e-3f);
    // Halfway from 9 to 4.5 is 6.75, which at 16:9 makes the view 12 wide.
    EXPECT_NEAR(CameraPlacement().scaleY, 9.0f + (4.5f - 9.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(CameraPlacement().scaleX, 16.0f / 9.0f * CameraPlacement().scaleY, 1e-3f);
    // 15 + 20 = 35 updates, past the 30 that half a second takes.
    for (int i = 0; i < 20; ++i)
        Update();
    EXPECT_FALSE(controller->focusing);
    EXPECT_EQ(controller->mode, 1);
    Update();
    EXPECT_FLOAT_EQ(CameraPlacement().translateX, 30.0f) << "fixed on the focus object";
    EXPECT_FLOAT_EQ(CameraPlacement().translateY, 4.0f);

    EventHandler::Instance()->Broadcast(CameraController::FocusEvent(0, 0.5f, &focus));
    // One update more than the 30 of the way back.
    for (int i = 0; i < 31; ++i)
        Update();
    EXPECT_EQ(controller->mode, 0) << "leaving the zone resumes following";
    // The camera halves its remaining distance each time, so after 30 updates next to nothing is
    // left.
    for (int i = 0; i < 30; ++i)
        Update();
    EXPECT_NEAR(CameraPlacement().translateX, controller->desired.translateX, 1e-3f);
}

TEST_F(CameraChainTest, ASecondFocusDuringABlendStartsFromTheFirstFocusObject)
{
    CameraController* controller = Controller();
    Update();
    Transform2D first{30.0f, 4.0f, 8.0f, 4.5f, 0.0f};
    Transform2D second{-10.0f, 2.0f, 8.0f, 4.5f, 0.0f};
    EventHandler::Instance()->Broadcast(CameraController::FocusEvent(1, 1.0f, &first));
    // Ten updates of a blend that takes 60, so the second event arrives in the middle of it.
    for (int i = 0; i < 10; ++i)
        Update();
    EventHandler::Instance()->Broadcast(CameraController::FocusEvent(1, 1.0f, &second));
    // The new blend starts from the first object itself, not from the point the camera had
    // reached. The controller compares equal by address, so both transforms must outlive it here.
    EXPECT_EQ(controller->focusFrom, &first);
    EXPECT_EQ(controller->focusTo, &second);
}

// A camera that is read back from a checkpoint save starts at its "Game_start_tr" again and is eased
// back to the character: the layers that follow it must end where walking there puts them.
TEST_F(CameraControllerTest, ParallaxLayersReadBackFromASaveStandWhereTheCameraPutsThem)
{
    const auto camera = [](const std::string& name, float startX, bool main, const std::string& follow)
    {
        // There is no CameraController on this camera, so it stays where the test puts it.
        return Object(name, Transform(startX, 0, 16, 9) + "<Engine::Camera>" + Bool("Is_Enabled", true) +
                                "<Game_start_tr>" + Vec("Translate", startX, 0) + Vec("Scale", 16, 9) +
                                Value("Rotate", 0.0f) + "</Game_start_tr>" + Bool("Is_main", main) +
                                "</Engine::Camera>" + follow);
    };
    const auto follow = [](float tx, float ty, float sx)
    {
        return "<Engine::FollowTransform>" + Bool("Is_Enabled", true) +
               Value("Target_name", "Space_1/Camera") + Vec("Translate_factor", tx, ty) +
               Vec("Scale_factor", sx, 0) + "</Engine::FollowTransform>";
    };
    // A hill layer (Level 1's hills follow the zoom too) and a backdrop camera drawing another space.
    LoadScene(Scene(Space("Space_1", camera("Camera", 0, true, "") +
                                         Object("Hills", Transform(1, 2) + follow(0.5f, 0.25f, 1.0f)) +
                                         camera("Backdrop", 100, false, follow(0.5f, 0.5f, 0.0f)))));
    const auto cameraAt = [&](float x, float y, float width)
    {
        // The reference is fetched on each call because SaveAndReload rebuilds the scene. A whole
        // frame then lets the layers follow.
        Transform2D& view = CameraPlacement();
        view.translateX = x;
        view.translateY = y;
        view.scaleX = width;
        Frames(1);
    };
    const auto expectPicture = [&](const char* when)
    {
        SCOPED_TRACE(when);
        const Transform2D& view = CameraPlacement();
        const Transform2D& hills = Get<TransformComp>("Space_1/Hills")->local;
        // A layer stands at its start plus its factor times the camera's way from its own start,
        // which is x = 0, y = 0 and width 16. For a camera at (10, 4) and 18 wide the hills are at
        // (6, 3) with a width of 3, and the backdrop is at x = 105.
        EXPECT_FLOAT_EQ(hills.translateX, 1.0f + 0.5f * view.translateX);
        EXPECT_FLOAT_EQ(hills.translateY, 2.0f + 0.25f * view.translateY);
        EXPECT_FLOAT_EQ(hills.scaleX, 1.0f + (view.scaleX - 16.0f));
        EXPECT_FLOAT_EQ(Get<TransformComp>("Space_1/Backdrop")->local.translateX,
                        100.0f + 0.5f * view.translateX);
    };
    cameraAt(5, 1, 17);
    cameraAt(10, 4, 18);
    expectPicture("walked there");

    SaveAndReload();
    EXPECT_FLOAT_EQ(CameraPlacement().translateX, 0.0f) << "the camera reads back at its start";
    // The camera is back at 0, so the hills belong at x = 1. A layer that took its saved position
    // as its new start would stand at 6.
    Frames(1);
    expectPicture("the camera at its start");
    // The way back differs from the first walk in y and width; the layers must depend on where the
    // camera ends and not on its route.
    cameraAt(5, 2, 16);
    cameraAt(10, 4, 18);
    expectPicture("eased back to the checkpoint");

    // A second save would show an error that builds up with each reload. This time the camera
    // jumps there in one frame.
    SaveAndReload();
    cameraAt(10, 4, 18);
    expectPicture("after a second checkpoint");
}

} // namespace
} // namespace Testing
