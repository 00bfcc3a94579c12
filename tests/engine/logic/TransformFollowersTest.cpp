// Followers and keyframe players moving their objects through the logic update, on scenes read from files.
#include "support/EngineTest.h"
#include "support/XmlPieces.h"

#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/logic/FollowTransform.h"
#include "engine/logic/InterpolationTransform.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SetTransformEvent.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/XMLSerializer.h"
#include "engine/window/FrameRateController.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Engine;

namespace Testing
{
namespace
{

// std::to_string prints six decimals, so 0.5 reaches the scene file as 0.500000 and anything finer
// than a millionth is lost before the engine reads it.
std::string V(const char* key, float x, float y)
{
    return std::string("<") + key + " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}

// The text goes in unescaped, so callers must pass values without quotes or angle brackets.
std::string Value(const char* key, const std::string& v)
{
    return std::string("<") + key + " value=\"" + v + "\"/>";
}

// Rotation is fixed at 0 here; a test that needs another angle sets it on the loaded component.
std::string Transform(float x, float y, float sx = 1, float sy = 1)
{
    return "<Engine::TransformComp><Local>" + V("Translate", x, y) + V("Scale", sx, sy) +
           Value("Rotate", "0") + "</Local></Engine::TransformComp>";
}

std::string Object(const std::string& name, const std::string& components)
{
    return "<Engine::GameObject>" + Value("Name", name) + "<Components>" + components +
           "</Components></Engine::GameObject>";
}

// The target is a path that starts at the space, such as Space_1/Camera. The factors are set per
// axis, and the scale factors default to 0, so a test has to ask for scaling explicitly.
std::string Follow(const std::string& target, float tx, float ty, float sx = 0, float sy = 0)
{
    return "<Engine::FollowTransform>" + Value("Is_Enabled", "true") + Value("Target_name", target) +
           V("Translate_factor", tx, ty) + V("Scale_factor", sx, sy) + "</Engine::FollowTransform>";
}

// The index becomes part of the element name, so callers number their frames 0, 1, 2 without gaps.
// Mind the argument order: the segment time comes before the delay, and both are in seconds.
std::string Keyframe(int i, float x, float y, float maxTime, float delay = 0, float degrees = 0)
{
    const std::string n = "Frame" + std::to_string(i);
    return "<" + n + "><Transform>" + V("Translate", x, y) + V("Scale", 1, 1) +
           Value("Rotate", std::to_string(degrees)) + "</Transform>" + Value("LerpMode", "1") +
           Value("Delay", std::to_string(delay)) + Value("MaxTime", std::to_string(maxTime)) +
           Value("StartTime", "0") + "</" + n + ">";
}

/// A body for an interpolation to drive (it turns the body kinematic).
std::string MovingBody()
{
    return "<Engine::Rigidbody>" + Value("Static_body", "false") + Value("Fix_rotation", "false") +
           Value("Density", "1") + Value("Mass", "0") + "</Engine::Rigidbody>";
}

std::string Interpolation(bool pingPong, bool playOnce, const std::string& frames)
{
    return "<Engine::InterpolationTransform>" + Value("PingPong", pingPong ? "true" : "false") +
           Value("PlayOnce", playOnce ? "true" : "false") + "<Frames>" + frames +
           "</Frames></Engine::InterpolationTransform>";
}

class TransformFollowersTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        PhysicsManager::Instance()->Initialize();
        FrameRateController::Instance()->frameTime = 1.0 / 60.0;
        FrameRateController::Instance()->fps = 60.0;
    }
    void TearDown() override
    {
        PhysicsManager::Instance()->Shutdown();
        EngineTest::TearDown();
    }
    void Load(const std::string& objects)
    {
        const std::string path =
            scratch->Write("logic.xml", XmlPieces::Scene(XmlPieces::Space("Space_1", objects)));
        Scene::Instance()->RequestScene(path);
        Scene::Instance()->Load();
        for (Space* space : Scene::Instance()->spaces)
            space->Initialize();
    }
    /// Logic then physics, as one frame of the game.
    void Frames(int n, bool physics = false)
    {
        for (int i = 0; i < n; ++i)
        {
            LogicManager::Instance()->Update();
            if (physics)
                PhysicsManager::Instance()->Update();
        }
    }
    Transform2D& Local(const std::string& path) const
    {
        return Scene::Instance()->FindObject(path)->GetComponent<TransformComp>()->local;
    }
};

TEST_F(TransformFollowersTest, AHalfFactorLayerMovesHalfAsFarAsTheCameraItFollows)
{
    Load(Object("Camera", Transform(0, 0, 9.6f, 5.4f) + "<Engine::Camera>" + Value("Is_Enabled", "true") +
                              "<Game_start_tr>" + V("Translate", 0, 0) + V("Scale", 9.6f, 5.4f) +
                              Value("Rotate", "0") + "</Game_start_tr>" + Value("Is_main", "true") +
                              "</Engine::Camera>") +
         Object("Layer", Transform(1, 2) + Follow("Space_1/Camera", 0.5f, 0.5f, 1.0f, 0.0f)));
    // The camera moves 10 and the factor is 0.5, so the layer goes from 1 to 6. The camera's scale
    // grows by 2 with factor 1, taking the layer's from 1 to 3. Its y stays at 2 because the
    // camera did not move that way.
    Local("Space_1/Camera").translateX += 10.0f;
    Local("Space_1/Camera").scaleX += 2.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(Local("Space_1/Layer").translateX, 6.0f);
    EXPECT_FLOAT_EQ(Local("Space_1/Layer").translateY, 2.0f);
    EXPECT_FLOAT_EQ(Local("Space_1/Layer").scaleX, 3.0f) << "scale factor 1 copies the growth";
    // The camera now rests. If its whole offset were applied again in each frame, the layer would
    // reach 6 + 3 * 5 = 21.
    Frames(3);
    EXPECT_FLOAT_EQ(Local("Space_1/Layer").translateX, 6.0f) << "only movement since the last frame counts";
}

TEST_F(TransformFollowersTest, FollowingItsOwnObjectOrNothingNeverMoves)
{
    Load(Object("Self", Transform(1, 1) + Follow("Space_1/Self", 1, 1)) +
         Object("Lost", Transform(2, 2) + Follow("Space_1/Nobody", 1, 1)));
    EXPECT_TRUE(Scene::Instance()->FindObject("Space_1/Self")->GetComponent<FollowTransform>()->selfTarget);
    EXPECT_NE(Log().find("FollowTransform needs a target to follow!\n"), std::string::npos);
    // This is a movement of 4 on the followed object itself. A follower that reacted to it would
    // add 4 again and be at 9 after one frame.
    Local("Space_1/Self").translateX = 5.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(Local("Space_1/Self").translateX, 5.0f);
    EXPECT_FLOAT_EQ(Local("Space_1/Lost").translateX, 2.0f);
}

TEST_F(TransformFollowersTest, ADeletedTargetStopsTheFollower)
{
    Load(Object("Leader", Transform(0, 0)) +
         Object("Layer", Transform(0, 0) + Follow("Space_1/Leader", 1, 1)));
    GameObject* leader = Scene::Instance()->FindObject("Space_1/Leader");
    // Destroy just queues the leader; the factory update below deletes it. The frames run after
    // that, so the follower must have dropped its pointer by then instead of reading a freed
    // object.
    leader->Destroy();
    Factory::Instance()->Update();
    Frames(2);
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/Layer")->GetComponent<FollowTransform>()->target,
              nullptr);
}

TEST_F(TransformFollowersTest, ASetTransformEventPlacesTheFollowerKeepingItsRotation)
{
    Load(Object("Layer", Transform(0, 0) + Follow("", 1, 1)));
    GameObject* layer = Scene::Instance()->FindObject("Space_1/Layer");
    Local("Space_1/Layer").rotation = 0.25f;
    // The event carries rotation 1.0 while the layer has 0.25. Position and scale must come from
    // the event and the rotation from the layer. No frame is run, so the handler alone does the
    // placing.
    const SetTransformEvent event(Transform2D{3, 4, 2, 2, 1.0f});
    EventHandler::Instance()->SendTo(event, layer->GetComponent<FollowTransform>());
    EXPECT_EQ(Local("Space_1/Layer"), (Transform2D{3, 4, 2, 2, 0.25f}));
}

TEST_F(TransformFollowersTest, PingPongReachesTheLastFrameAndComesBack)
{
    Load(Object("Mover", Transform(0, 0) + Interpolation(true, false,
                                                         Keyframe(0, 0, 0, 1) + Keyframe(1, 1, 0, 1) +
                                                             Keyframe(2, 2, 0, 1))));
    // Two segments of one second take 120 frames, and the extra one steps past the end. The mover
    // covers 1/60 of a unit per frame, so the tolerance of 0.1 allows about six frames.
    Frames(121);
    // Each segment ends on the first frame past its time: a frame late at most.
    EXPECT_NEAR(Local("Space_1/Mover").translateX, 2.0f, 0.1f) << "frame 2 after two seconds";
    Frames(120);
    EXPECT_NEAR(Local("Space_1/Mover").translateX, 0.0f, 0.1f) << "frame 0 again after four";
}

TEST_F(TransformFollowersTest, WithoutPingPongTheMoverSnapsBackToTheFirstFrame)
{
    Load(Object("Mover",
                Transform(0, 0) + Interpolation(false, false, Keyframe(0, 0, 0, 1) + Keyframe(1, 3, 0, 1))));
    // The peak lasts a moment before the restart, so the position has to be sampled after every
    // frame. At 3 units per second a frame adds 0.05. The 75 frames are 1.25 seconds, so the mover
    // ends about 0.75 into its second run, below the limit of 1.
    float highest = 0.0f;
    for (int i = 0; i < 75; ++i)
    {
        Frames(1);
        highest = std::max(highest, Local("Space_1/Mover").translateX);
    }
    EXPECT_GT(highest, 2.9f);
    EXPECT_LT(Local("Space_1/Mover").translateX, 1.0f) << "restarted from frame 0";
}

TEST_F(TransformFollowersTest, PlayOnceStopsAtTheLastFrame)
{
    // Ping-pong is on as well, to show that playing once wins over it. After 200 frames, 3.33
    // seconds, a mover that kept swinging would be near 1.33 and not at 2.
    Load(Object("Mover",
                Transform(0, 0) + Interpolation(true, true, Keyframe(0, 0, 0, 1) + Keyframe(1, 2, 0, 1))));
    Frames(200);
    EXPECT_NEAR(Local("Space_1/Mover").translateX, 2.0f, 0.05f);
}

TEST_F(TransformFollowersTest, AKeyframeDelayHoldsTheBodyStillAtTheEndOfItsSegment)
{
    // The first keyframe's delay is waited out where its segment ends, at the second keyframe: in five
    // seconds of ping-pong the lift arrives there twice (at 1 s and 3 s).
    const std::string body = MovingBody();
    Load(Object("Lift", Transform(0, 0) + body +
                            Interpolation(true, false, Keyframe(0, 0, 0, 1, 0.5f) + Keyframe(1, 2, 0, 1))));
    b2Body* lift = Scene::Instance()->FindObject("Space_1/Lift")->GetComponent<Rigidbody>()->body;
    // A few frames go by first, so that a body not yet set in motion is not counted as resting.
    Frames(5, true);
    int stillFrames = 0;
    float stillAt = 0.0f;
    for (int i = 0; i < 300; ++i)
    {
        Frames(1, true);
        // An exact comparison works because the lift travels at 2 units per second whenever it
        // moves. Each stop of 0.5 seconds is 30 frames, so two stops give about 60, and the bounds
        // leave room for a few frames at the edges.
        if (lift->GetLinearVelocity().x == 0.0f)
        {
            ++stillFrames;
            stillAt = lift->GetPosition().x;
        }
    }
    EXPECT_GE(stillFrames, 58) << "half a second at rest, twice";
    EXPECT_LE(stillFrames, 64);
    EXPECT_NEAR(stillAt, 2.0f, 0.1f) << "at the second keyframe";
}

TEST_F(TransformFollowersTest, AKinematicPlatformMovesAtDistanceOverTime)
{
    const std::string body = MovingBody();
    Load(Object("Lift", Transform(0, 0) + body +
                            Interpolation(true, false, Keyframe(0, 0, 0, 2) + Keyframe(1, 4, 0, 2))));
    b2Body* lift = Scene::Instance()->FindObject("Space_1/Lift")->GetComponent<Rigidbody>()->body;
    // Four units in two seconds is a velocity of 2. Thirty frames are half a second, so the body
    // should be at 1; the tolerance of 0.05 is about one and a half frames of travel.
    Frames(30, true);
    EXPECT_EQ(lift->GetType(), b2_kinematicBody);
    EXPECT_FLOAT_EQ(lift->GetLinearVelocity().x, 2.0f);
    EXPECT_NEAR(lift->GetPosition().x, 2.0f * 30.0f / 60.0f, 0.05f);
    EXPECT_NEAR(Local("Space_1/Lift").translateX, lift->GetPosition().x, 1e-5f)
        << "the transform follows the body";
}

// A scene saved while the platform was half-way (a checkpoint) starts the cycle again at the first frame:
// the platform starts there too and keeps to its path.
TEST_F(TransformFollowersTest, APlatformSavedHalfWayStartsItsPathAgainAtTheFirstFrame)
{
    const std::string body = MovingBody();
    // The saved x of 2.5 lies between the keyframes at 0 and 4. The body must already stand at 0
    // after loading, before a single frame has run.
    Load(Object("Lift", Transform(2.5f, 1) + body +
                            Interpolation(true, false, Keyframe(0, 0, 1, 2) + Keyframe(1, 4, 1, 2))));
    b2Body* lift = Scene::Instance()->FindObject("Space_1/Lift")->GetComponent<Rigidbody>()->body;
    EXPECT_FLOAT_EQ(lift->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(lift->GetPosition().y, 1.0f);
    float lowest = lift->GetPosition().x;
    float highest = lowest;
    // A full swing takes 4 seconds, or 240 frames, so this covers three cycles and would also show
    // a drift that builds up. If the path were added to the saved position, the far end would be
    // at 6.5.
    for (int i = 0; i < 3 * 240; ++i)
    {
        Frames(1, true);
        lowest = std::min(lowest, lift->GetPosition().x);
        highest = std::max(highest, lift->GetPosition().x);
    }
    EXPECT_NEAR(lowest, 0.0f, 0.05f);
    EXPECT_NEAR(highest, 4.0f, 0.1f) << "the far end, not the far end plus where it was saved";
}

TEST_F(TransformFollowersTest, ANonPositiveSegmentTimeIsRefusedAndFewerThanTwoFramesDoNothing)
{
    Load(Object("Zero",
                Transform(0, 0) + Interpolation(true, false, Keyframe(0, 0, 0, 0) + Keyframe(1, 1, 0, -1))) +
         Object("Single", Transform(5, 0) + Interpolation(true, false, Keyframe(0, 9, 9, 1))));
    EXPECT_NE(Log().find("InterpolationTransform MaxTime 0 is not a duration: kept 1"), std::string::npos);
    Frames(30);
    EXPECT_TRUE(std::isfinite(Local("Space_1/Zero").translateX));
    EXPECT_NEAR(Local("Space_1/Zero").translateX, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(Local("Space_1/Single").translateX, 5.0f);
}

TEST_F(TransformFollowersTest, KeyframesAreWrittenAsNumberedFrames)
{
    // The two flags differ, so swapping them would be noticed. MaxTime 6 belongs to the second
    // keyframe and Delay 0.5 to the first, which shows that the values of both are written.
    Load(Object("Mover", Transform(0, 0) +
                             Interpolation(false, true, Keyframe(0, 1, 2, 3, 0.5f) + Keyframe(1, 4, 5, 6))));
    XMLSerializer writer(ISerializer::Writing);
    Scene::Instance()->FindObject("Space_1/Mover")->GetComponent<InterpolationTransform>()->Serialize(writer);
    const std::string text = writer.ToText();
    for (const char* expected : {"<PingPong value=\"false\"/>", "<PlayOnce value=\"true\"/>", "<Frame0>",
                                 "<Frame1>", "<MaxTime value=\"6.000000\"/>", "<Delay value=\"0.500000\"/>"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

} // namespace
} // namespace Testing
