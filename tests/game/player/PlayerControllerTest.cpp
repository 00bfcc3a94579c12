// The character played through the whole game loop: scripted keys by frame, the virtual clock, Box2D,
// on levels written as a designer writes them, with the shipped character object file.
#include "PlayerGame.h"

#include "support/AppTest.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/logic/IState.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/EndedDrawing.h"
#include "game/drawing/StartedDrawing.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerSlope.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace Testing
{
using namespace Level;
namespace Key = Engine::Key;
using Engine::Application;

namespace
{
// Key codes for the scripted letters. Key::Letter is given the capital, and the events queued with
// Down, Up and Hold use the same code.
const uint32_t KeyA = Key::Letter('A');
const uint32_t KeyD = Key::Letter('D');
const uint32_t KeyR = Key::Letter('R');

/// The centroid x of the character's foot sensor (the sensor box the controller recognised).
float FootSensorX(const Game::PlayerController& player)
{
    // The cast is right only for a polygon fixture, and FootSensor() must not be null here. The
    // centroid is in the body's own coordinates, so its sign tells the side the sensor is on
    // wherever the character stands.
    return static_cast<const b2PolygonShape*>(player.FootSensor()->GetShape())->m_centroid.x;
}

/// x of every vertex of every box of the body, in fixture order.
std::vector<float> PolygonXs(b2Body* body)
{
    // Circles are skipped and only local x is kept, since turning mirrors x. Two results can be
    // compared index by index only while the body's fixture list keeps its order.
    std::vector<float> xs;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetType() == b2Shape::e_polygon)
        {
            const auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
            for (int i = 0; i < p->m_count; ++i)
                xs.push_back(p->m_vertices[i].x);
        }
    return xs;
}
} // namespace

TEST_F(PlayerGame, StandsStillOnTheGround)
{
    // The start at 0.6 is above the resting height of about 0.44, so the character first drops and
    // settles.
    Load(Ground() + Player(0, 0.6f));
    std::vector<float> heights;
    Play(120,
         [&](int f)
         {
             // Frames 0 to 59 are left for settling. The heights compared later are those of frame
             // 60 and frame 119.
             if (f >= 60)
                 heights.push_back(Y());
         });
    ASSERT_NE(Controller(), nullptr);
    EXPECT_NE(Controller()->FootSensor(), nullptr) << "the shipped file's foot sensor is recognised";
    EXPECT_FALSE(Controller()->Motion().inAir);
    EXPECT_EQ(CurrentState(), "Game::PlayerAnimIdle");
    EXPECT_NEAR(X(), 0.0f, 1e-4f);
    EXPECT_NEAR(heights.front(), heights.back(), 1e-4f) << "the character has settled and stays put";
    EXPECT_NEAR(heights.back() - 0.44f, 0.0f, 0.02f) << "feet on the ground's top";
    EXPECT_TRUE(Body()->IsFixedRotation());
    EXPECT_TRUE(Body()->IsBullet());
}

// One way of pressing the run keys. All keys go down together, and direction is 1 for right and -1
// for left; with both keys held, right is expected to win.
struct RunCase
{
    const char* name;
    std::vector<uint32_t> keys;
    int direction;
};

class RunDirection : public PlayerGame, public ::testing::WithParamInterface<RunCase>
{
};

// Runs each key set from a stand, watching the speed on every frame, then checks distance, state,
// facing and sensor side. Multiplying by the direction turns the left and right cases into the
// same comparison.
TEST_P(RunDirection, RunsBrisklyUpToTheTopSpeedAndFacesTheWay)
{
    const RunCase& c = GetParam();
    // 0.45 is almost the resting height, so the character is on the ground well before the keys go
    // down at frame 20.
    Load(Ground() + Player(0, 0.45f));
    for (uint32_t key : c.keys)
        Hold(key, 20, 80);
    float fastest = 0.0f;
    // The -1 means not reached. The check for more than 20 below catches it, because -1 - 20 = -21
    // would pass the upper limit of 15.
    int frameAtFourFifths = -1;
    Play(80,
         [&](int f)
         {
             fastest = std::max(fastest, std::abs(VX()));
             // 4.0 is four fifths of the top speed 5.0. Only the first frame at or above it is
             // kept.
             if (frameAtFourFifths < 0 && std::abs(VX()) >= 4.0f)
                 frameAtFourFifths = f;
         });
    EXPECT_GT(X() * static_cast<float>(c.direction), 3.0f) << c.name;
    EXPECT_EQ(CurrentState(), "Game::PlayerAnimRun") << c.name;
    // The 0.4 allows for one ground step of acceleration, 1.0 / 2.5: a step begun just under 5.0
    // may end that much above it.
    EXPECT_LE(fastest, 5.0f + 0.4f) << c.name << ": no acceleration above MaximumSpeed";
    EXPECT_GT(frameAtFourFifths, 20) << c.name;
    // Fifteen frames at 60 frames per second are 0.25 s, counted from the key press at frame 20.
    EXPECT_LE(frameAtFourFifths - 20, 15) << c.name << ": four fifths of top speed within a quarter second";
    EXPECT_EQ(PlayerObject()->GetComponent<Engine::TransformComp>()->local.scaleX,
              static_cast<float>(c.direction))
        << c.name << ": the sprite faces the way of running";
    EXPECT_EQ(Controller()->Motion().lastDirection, c.direction) << c.name;
    EXPECT_GT(FootSensorX(*Controller()) * static_cast<float>(c.direction), 0.04f)
        << c.name << ": the foot sensor sits on the side the character faces";
}

// Test names may hold only letters, digits and underscores, so "A and D" is renamed by its index
// 2. Reordering the values means changing that index too.
INSTANTIATE_TEST_SUITE_P(Keys, RunDirection,
                         ::testing::Values(RunCase{"D", {KeyD}, 1}, RunCase{"A", {KeyA}, -1},
                                           RunCase{"A and D", {KeyA, KeyD}, 1}),
                         [](const auto& info)
                         { return info.index == 2 ? std::string("AandD") : std::string(info.param.name); });

// Runs for 60 frames, releases the key at frame 70 and measures both the time and the distance to
// a standstill.
TEST_F(PlayerGame, StopsWithoutSlidingWhenTheKeyIsLet_go)
{
    Load(Ground() + Player(0, 0.45f));
    Hold(KeyD, 10, 70);
    float releasedAt = 0.0f;
    int stoppedFrame = -1;
    Play(120,
         [&](int f)
         {
             if (f == 70)
                 releasedAt = X();
             // The f > 70 condition is needed because the character also has no speed before the
             // key press at frame 10, which would otherwise count as the stop.
             if (f > 70 && stoppedFrame < 0 && std::abs(VX()) < 0.01f)
                 stoppedFrame = f;
         });
    ASSERT_GT(stoppedFrame, 0);
    EXPECT_LE(stoppedFrame - 70, 15) << "stops within a quarter second";
    // X() is read after all 120 frames, so slow creeping after the stop frame counts towards the
    // distance as well.
    EXPECT_LT(X() - releasedAt, 0.35f) << "slides less than a third of a metre";
    EXPECT_EQ(CurrentState(), "Game::PlayerAnimIdle");
}

// Turns left at frame 10 and right again at frame 20, taking the box vertices before, between and
// after. An error in the mirroring that did not cancel out would show as a shift between the first
// and last lists.
TEST_F(PlayerGame, TurningTwiceRestoresTheSpriteAndTheShapes)
{
    Load(Ground() + Player(0, 0.45f));
    std::vector<float> before;
    std::vector<float> turned;
    Hold(KeyA, 10, 12);
    Hold(KeyD, 20, 22);
    Play(30,
         [&](int f)
         {
             if (f == 5)
                 before = PolygonXs(Body());
             if (f == 15)
                 turned = PolygonXs(Body());
         });
    const std::vector<float> after = PolygonXs(Body());
    // Two boxes of four vertices give 8 values. This is an ASSERT because the loop below indexes
    // by this size.
    ASSERT_EQ(before.size(), 8u) << "the solid box and the foot sensor";
    EXPECT_NE(turned, before) << "turning left mirrors the sensor";
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], before[i], 1e-5f) << "vertex " << i;
    EXPECT_EQ(PlayerObject()->GetComponent<Engine::TransformComp>()->local.scaleX, 1.0f);
}

// The ledge's left edge is at 4.0 - 2.5 = 1.5 and its top at 0.75 + 0.75 = 1.5. The character
// starts at -2.0, so it has 3.5 m to gain speed, jump at frame 40 and land on top.
TEST_F(PlayerGame, FullJumpClearsALedgeOfOneAndAHalfMetres)
{
    // A ledge 1.5 m high starting 1.5 m ahead; a run-up, then Space held for the whole jump.
    Load(Ground() + StaticBox("Ledge", 4.0f, 0.75f, 5.0f, 1.5f) + Player(-2.0f, 0.45f));
    Hold(KeyD, 10, 140);
    Hold(Key::Space, 40, 90);
    Play(140);
    EXPECT_GT(X(), 2.0f) << "the character is past the ledge's edge";
    // A standing character's centre is about 0.445 above the surface, so 0.4 leaves a small margin
    // while still ruling out the ground.
    EXPECT_GT(Y(), 1.5f + 0.4f) << "standing on top of the ledge";
    EXPECT_FALSE(Controller()->Motion().inAir);
}

// Makes a long jump and a one-frame tap in one run and compares their peaks. Frame 150 divides the
// two, so the first jump must have landed by then or its fall would count as the tap's height.
TEST_F(PlayerGame, ATapJumpsAboutHalfAsHighAsAFullJump)
{
    Load(Ground() + Player(0, 0.45f));
    Hold(Key::Space, 20, 120);
    Hold(Key::Space, 150, 151);
    float ground = 0.0f;
    float full = 0.0f;
    float tap = 0.0f;
    Play(230,
         [&](int f)
         {
             // Until this sample ground is 0, so the first frames put about 0.45 into full. That
             // does no harm, because the full jump has to exceed 1.55.
             if (f == 15)
                 ground = Y();
             if (f < 150)
                 full = std::max(full, Y() - ground);
             else
                 tap = std::max(tap, Y() - ground);
         });
    EXPECT_GT(full, 1.55f);
    // The two bounds scale with the measured jump: for a full jump of 1.6 m the tap must peak
    // between 0.56 m and 0.96 m.
    EXPECT_GT(tap, 0.35f * full);
    EXPECT_LT(tap, 0.6f * full);
}

// Records the vertical speed by frame to pin down when the launch happens. The callback for frame
// f sees what frame f - 1 left behind, so the press of frame 20 shows at index 21 and the launch
// made in frame 21 shows at index 22.
TEST_F(PlayerGame, TheLaunchComesOnTheFrameAfterThePressWithTheLaunchSpeed)
{
    Load(Ground() + Player(0, 0.45f));
    Down(Key::Space, 20);
    std::vector<float> vy;
    bool jumpingOnPressFrame = false;
    Play(24,
         [&](int f)
         {
             vy.push_back(VY());
             if (f == 21)
                 jumpingOnPressFrame = Controller()->Motion().jumping && !Controller()->Motion().jumpLaunched;
         });
    EXPECT_TRUE(jumpingOnPressFrame) << "the press starts the jump; the launch waits for the next frame";
    EXPECT_FLOAT_EQ(vy[20], 0.0f);
    EXPECT_FLOAT_EQ(vy[21], 0.0f);
    // Launched at Speed.y = 4.8 in frame 21's logic, then one step under the ground gravity scale 0.9.
    EXPECT_NEAR(vy[22], 4.8f - 9.8f * 0.9f / 60.0f, 0.02f);
    EXPECT_TRUE(Controller()->Motion().jumpLaunched);
}

// Shrinks the launch window until no frame can fall into it. The window is 0.01 s while one frame
// lasts 1 / 60 = 0.0167 s.
TEST_F(PlayerGame, AJumpTooShortForItsLaunchWindowNeverLaunches)
{
    // A tenth of 0.1 s is shorter than a frame: the frame after the press is already past the window.
    Load(Ground() + WithKey(Player(0, 0.45f), "MaxJumpTime", Value("MaxJumpTime", "0.1")));
    Hold(Key::Space, 20, 60);
    float highest = 0.0f;
    Play(60, [&](int) { highest = std::max(highest, Y()); });
    EXPECT_FALSE(Controller()->Motion().jumpLaunched);
    // 0.445 is the centre height at rest, so this allows a lift of 0.1 m, far below any launched
    // jump.
    EXPECT_LT(highest - 0.445f, 0.1f) << "only the fading hold push lifts the character";
}

// Holds Space for the whole run and counts the changes from ground to air. Landing with the key
// still down must not begin another jump; that would need a new press.
TEST_F(PlayerGame, HoldingSpaceThroughALandingStartsNoSecondJump)
{
    Load(Ground() + Player(0, 0.45f));
    Hold(Key::Space, 20, 220);
    int takeoffs = 0;
    bool wasAir = false;
    Play(220,
         [&](int)
         {
             const bool air = Controller()->Motion().inAir;
             // Only the change from ground to air counts, so a long flight is one takeoff. The
             // start near the resting height matters, because a real drop at the beginning would
             // be counted too.
             if (air && !wasAir)
                 ++takeoffs;
             wasAir = air;
         });
    EXPECT_EQ(takeoffs, 1);
    EXPECT_FALSE(Controller()->Motion().jumping);
}

// Releases Space at frame 26 and follows the gravity scale and the vertical speed around that
// moment. Each index holds the state before that frame's logic, so index 28 shows what frame 27
// set.
TEST_F(PlayerGame, ReleasingSpaceEarlyEndsThePushAndRestoresTheFallingGravity)
{
    Load(Ground() + Player(0, 0.45f));
    Hold(Key::Space, 20, 26);
    std::vector<float> scale;
    std::vector<float> vy;
    Play(40,
         [&](int)
         {
             scale.push_back(Body()->GetGravityScale());
             vy.push_back(VY());
         });
    // Frame 26 sees the key released (still not up): the last push. Frame 27 finds it up.
    EXPECT_FLOAT_EQ(scale[26], 0.9f);
    EXPECT_FLOAT_EQ(scale[28], 1.6f) << "Acceleration.y from the frame after the release";
    EXPECT_GT(vy[27], 3.0f) << "the launch velocity already given stays";
    // Without the push the velocity falls by exactly gravity x 1.6 per step.
    EXPECT_NEAR(vy[29] - vy[30], 9.8f * 1.6f / 60.0f, 1e-3f);
}

// Presses a direction and Space in the same frame, so the launch follows after a single step of
// running. The speeds seen at frames 21 and 22 enclose the launch frame.
TEST_F(PlayerGame, AJumpFromAStandWithADirectionGetsTheStandingImpulse)
{
    // MinVelImpulse 2 makes every start slower than the standing threshold.
    Load(Ground() + WithKey(Player(0, 0.45f), "MinVelImpulse", Value("MinVelImpulse", "2.0")));
    Down(KeyD, 20);
    Down(Key::Space, 20);
    float before = 0.0f;
    float after = 0.0f;
    Play(23,
         [&](int f)
         {
             if (f == 21)
                 before = VX();
             if (f == 22)
                 after = VX();
         });
    // 30 / 100 x 2 = 0.6, the sideways speed added on launch.
    EXPECT_FLOAT_EQ(Controller()->JumpImpulseX(), 30.0f / 100.0f * 2.0f) << "Impulse / 100 x ImpulseBreak";
    // Frame 21: one more ground step of Acceleration.x / Speed.x, then the impulse on launch.
    EXPECT_NEAR(after - before, 1.0f / 2.5f + 0.6f, 0.02f);
}

// Makes a short jump and checks that landing resets all the jump flags, the animation state and
// the gravity scale.
TEST_F(PlayerGame, LandingEndsTheJump)
{
    Load(Ground() + Player(0, 0.45f));
    Hold(Key::Space, 20, 30);
    bool wasInAir = false;
    // The flag is collected over all frames, because a character that never left the ground would
    // pass the other checks.
    Play(120, [&](int) { wasInAir = wasInAir || Controller()->Motion().inAir; });
    EXPECT_TRUE(wasInAir);
    EXPECT_FALSE(Controller()->Motion().inAir);
    EXPECT_FALSE(Controller()->Motion().jumping);
    EXPECT_FALSE(Controller()->Motion().jumpLaunched);
    EXPECT_EQ(CurrentState(), "Game::PlayerAnimIdle");
    // The ground scale 0.9 has to replace the falling scale 1.6, otherwise the next jump would
    // start under the wrong gravity.
    EXPECT_FLOAT_EQ(Body()->GetGravityScale(), 0.9f);
}

TEST_F(PlayerGame, RunsUpALowStepWithoutBeingThrown)
{
    // A step lower than the circle under the feet: the circle meets the step's corner, which is no
    // slope to climb, so the character goes up onto it and runs on.
    for (const float height : {0.03f, 0.05f, 0.08f})
    {
        SCOPED_TRACE(height);
        // The fixture has already started a game for this test. It is closed and a new one started
        // for each height, so nothing carries over; the last one is closed by the fixture itself.
        TearDown();
        Start(Graphics::Headless);
        // The box is centred at half its height, so it stands on y = 0 with its top at height. Its
        // left edge is at 8 - 3 = 5, which the check for x above 6 puts a metre behind the
        // character.
        Load(Ground() + StaticBox("Step", 8.0f, height / 2.0f, 6.0f, height) + Player(0.0f, 0.445f));
        Hold(KeyD, 5, 140);
        float highest = 0.0f;
        Play(140, [&](int) { highest = std::max(highest, Y()); });
        EXPECT_GT(X(), 6.0f) << "on the step";
        EXPECT_NEAR(Y(), height + 0.445f, 0.03f) << "standing on it";
        // The peak over the whole run is tested as well as the final height, since a character
        // thrown up at the corner could have landed again by the end.
        EXPECT_LT(highest, height + 0.445f + 0.25f) << "not thrown up off its corner";
    }
}

// Runs right up the ramp from frame 10 to 70, then left from 100 to 150. The slope is sampled at
// frame 60, while the character is still being driven uphill.
TEST_F(PlayerGame, ClimbsAndDescendsASlope)
{
    // A 20 degree ramp rising to the right from x = 1.
    Load(Ground() + StaticBox("Ramp", 4.0f, 0.0f, 6.0f, 1.0f, 20.0f) + Player(0, 0.45f));
    Hold(KeyD, 10, 70);
    Hold(KeyA, 100, 150);
    float top = 0.0f;
    float classified = 0.0f;
    bool uphill = true;
    Play(160,
         [&](int f)
         {
             top = std::max(top, Y());
             if (f == 60)
             {
                 classified = Controller()->Motion().slopeAngle;
                 uphill = !Controller()->Motion().downhill;
             }
         });
    EXPECT_GT(top, 1.2f) << "the character climbed the ramp";
    EXPECT_NEAR(classified, 20.0f, 1.0f) << "the ramp's slope, facing right";
    EXPECT_TRUE(uphill);
    // The final height is compared with the highest one reached, so the descent is proved without
    // fixing where the character stops.
    EXPECT_LT(Y(), top - 0.3f) << "and came down again";
}

// Drops the character onto the ramp without any key, so it keeps the right-facing start direction,
// and reads gravity and slope at the last frame once it has settled.
TEST_F(PlayerGame, StandingOnASteepSlopeFacingRightLowersGravity)
{
    Load(Ground() + StaticBox("Ramp", 4.0f, 0.0f, 6.0f, 1.0f, 20.0f) + Player(3.0f, 1.2f));
    float scale = 0.0f;
    float angle = 0.0f;
    Play(90,
         [&](int f)
         {
             if (f == 89)
             {
                 scale = Body()->GetGravityScale();
                 angle = Controller()->Motion().slopeAngle;
             }
         });
    // Checked first, so that a character which has ended up on flat ground fails here and not in
    // the gravity comparison.
    ASSERT_GE(angle, 10.0f);
    EXPECT_FLOAT_EQ(scale, 0.03f);
}

TEST_F(PlayerGame, StandingOnTheSameSlopeFacingLeftKeepsTheGravity)
{
    Load(Ground() + StaticBox("Ramp", 4.0f, 0.0f, 6.0f, 1.0f, 20.0f) + Player(3.0f, 1.2f));
    // A two-frame tap of A is enough to turn the character, and it ends early so that the reading
    // at frame 89 is taken while standing.
    Hold(KeyA, 5, 7);
    float scale = 0.0f;
    float angle = 0.0f;
    Play(90,
         [&](int f)
         {
             if (f == 89)
             {
                 scale = Body()->GetGravityScale();
                 angle = Controller()->Motion().slopeAngle;
             }
         });
    ASSERT_LE(angle, -10.0f) << "facing left the slope's angle is negative";
    // Only the lowered scale of 0.03 is ruled out; the test does not fix which other scale
    // applies.
    EXPECT_NE(scale, 0.03f);
}

// One input and expected result for Classify. normalAngle is in degrees and goes into slopeAngle,
// the field in which Classify also returns its answer.
struct SlopeCase
{
    float normalAngle;
    bool inverted;
    int direction;
    float expected;
    int downhill; // 1 set, 0 cleared, -1 left as it was
};

// Calls Classify directly, without a level. Each case runs twice, starting with downhill false and
// then true, because only both runs together tell a flag that was set or cleared from one that was
// left alone.
TEST_F(PlayerGame, SlopesAreClassifiedByTheirNormalAngle)
{
    // Facing right, a normal of 60 is 30 away from the upright 90 and gives slope 30 with downhill
    // set; 120 gives 30 with downhill cleared. Facing left, 60 gives -30. Normals of 30, 80, 100
    // and 150 come back unchanged, while 90, 95 and 20 give 0. The inverted rows use negative
    // normals.
    const SlopeCase cases[] = {
        {90.0f, false, 1, 0.0f, -1},    {95.0f, false, 1, 0.0f, -1},  {20.0f, false, 1, 0.0f, -1},
        {-40.0f, false, 1, 0.0f, -1},   {170.0f, false, 1, 0.0f, -1}, {200.0f, false, 1, 0.0f, -1},
        {60.0f, false, 1, 30.0f, 1},    {120.0f, false, 1, 30.0f, 0}, {60.0f, false, -1, -30.0f, 1},
        {30.0f, false, 1, 30.0f, -1},   {80.0f, false, 1, 80.0f, -1}, {100.0f, false, 1, 100.0f, -1},
        {150.0f, false, 1, 150.0f, -1}, {-60.0f, true, 1, 30.0f, 1},  {-120.0f, true, 1, 30.0f, 0},
        {-90.0f, true, 1, 0.0f, -1},    {10.0f, true, 1, 0.0f, -1},   {-30.0f, true, -1, 30.0f, -1},
        {-160.0f, true, 1, 0.0f, -1},
    };
    // One motion serves all the cases, so the fields a case depends on are written anew each time
    // round the loop.
    Game::PlayerMotion motion;
    for (const SlopeCase& c : cases)
    {
        motion.gravitySign = c.inverted ? -1 : 1;
        motion.lastDirection = c.direction;
        motion.slopeAngle = c.normalAngle;
        motion.downhill = false;
        Game::PlayerSlope::Classify(motion);
        const bool downhillWhenUnset = motion.downhill;
        // The first call replaced the angle with its result, so the input has to be put back
        // before the second call.
        motion.slopeAngle = c.normalAngle;
        motion.downhill = true;
        Game::PlayerSlope::Classify(motion);
        EXPECT_FLOAT_EQ(motion.slopeAngle, c.expected)
            << "normal " << c.normalAngle << (c.inverted ? " inverted" : "") << " facing " << c.direction;
        if (c.downhill >= 0)
        {
            EXPECT_EQ(motion.downhill, c.downhill == 1) << "normal " << c.normalAngle;
            EXPECT_EQ(downhillWhenUnset, c.downhill == 1) << "normal " << c.normalAngle;
        }
        else
            EXPECT_TRUE(motion.downhill && !downhillWhenUnset)
                << "normal " << c.normalAngle << " keeps downhill";
    }
}

// Hits the character with a body of each kind at the same speed, so that only the kind of body can
// explain the different outcome.
TEST_F(PlayerGame, AFastCrateKillsButAFastPlatformNeverDoes)
{
    // A crate thrown at the standing character, and a kinematic lift racing under it, both at 20 m/s.
    for (const bool kinematic : {false, true})
    {
        SCOPED_TRACE(kinematic ? "platform" : "crate");
        TearDown();
        Start(Graphics::Headless);
        if (kinematic)
            Load(MovingPlatform("Lift", -6, 0, 40.0f, 2.0f) + Ground() + Player(0, 0.45f));
        else
            Load(Ground() + Crate("Rock", -3, 0.4f, 0.5f, 0.5f, 5.0f) + Player(0, 0.45f));
        bool hit = false;
        Play(60,
             [&](int f)
             {
                 // The speed is given at frame 10, when the character is standing. From 3 m away
                 // at 20 m/s the crate needs at most 0.15 s, or 9 frames.
                 if (f == 10 && !kinematic)
                     BodyOf("Space_1/Rock")->SetLinearVelocity(b2Vec2(20.0f, 0.0f));
                 // Either a shift of more than 0.2 m or a speed above 1 counts as being struck.
                 // Without this check the platform case would also pass if the lift missed the
                 // character.
                 hit = hit || std::abs(X()) > 0.2f || std::abs(VX()) > 1.0f;
             });
        EXPECT_TRUE(hit) << "the character was struck";
        EXPECT_EQ(Controller()->Dying(), !kinematic);
    }
}

// Drops the character with its feet 3 m and then 12 m above the ground. The 5.0 in the checks only
// separates these two heights and is not a limit of the game.
TEST_F(PlayerGame, ALandFromThreeMetresIsSurvivedAndFromTwelveIsNot)
{
    for (const float height : {3.0f, 12.0f})
    {
        SCOPED_TRACE(height);
        TearDown();
        Start(Graphics::Headless);
        Load(Ground() + Player(0, 0.445f + height));
        // Under a gravity of 9.8 a fall of 12 m takes about 1.56 s, or 94 frames, which leaves
        // time in 150 frames for the death to run to its end.
        Play(150);
        EXPECT_EQ(Controller()->Dying(), height > 5.0f);
        EXPECT_EQ(Controller()->Dead(), height > 5.0f);
        EXPECT_EQ(CurrentState(), height > 5.0f ? "Game::PlayerAnimDie" : "Game::PlayerAnimIdle");
    }
}

namespace
{
/// Placed before the controller on the character's object: at every collision start it sets the
/// controller's DyingVelocity to the character's speed at that moment plus an offset.
class ImpactProbe : public Engine::Component
{
    // The type name given here is the tag name that the test below writes into the character's
    // XML.
    ENGINE_TYPE(Testing::ImpactProbe, Engine::Component)
  public:
    // Registering here and unregistering in the destructor ties the handler to the component's
    // lifetime, so no event is sent to a probe that has been deleted.
    ImpactProbe() { Engine::EventHandler::Instance()->Register(this, &ImpactProbe::OnStarted); }
    ~ImpactProbe() override { Engine::EventHandler::Instance()->UnregisterAll(this); }
    void Initialize() override {}
    void Shutdown() override {}
    void OnStarted(const Engine::CollisionStartedEvent& e)
    {
        // Looked up at each collision because the controller follows the probe on the object and
        // does not exist yet when the probe is constructed.
        auto* player = owner->GetComponent<Game::PlayerController>();
        // The speed the step found at the contact (it has resolved the impact by the time this is told).
        const Engine::Vec2 v = e.ownVelocity;
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        // Slow contacts are ignored, so that settling on the ground does not overwrite the
        // threshold with a tiny speed.
        if (player && speed > 1.0f)
        {
            // std::nextafter towards 0 gives the largest float below the speed, so the impact
            // exceeds the threshold by the least possible amount. Otherwise threshold and speed
            // are exactly equal.
            player->Tuning().dyingVelocity = offsetBelow ? std::nextafter(speed, 0.0f) : speed;
            ++impacts;
        }
    }
    // These are static because the probe is created from the level text and the test has no
    // instance to configure. They outlive a test, so each test sets both before loading.
    static inline bool offsetBelow = false;
    static inline int impacts = 0;
};
} // namespace

// The parameter is true when the threshold is to lie just below the impact speed and false when it
// is to equal it.
class ImpactSpeed : public PlayerGame, public ::testing::WithParamInterface<bool>
{
};

// Lets the probe move the threshold to the measured impact speed instead of hard-coding a speed,
// so the boundary is tested exactly whatever the fall gives.
TEST_P(ImpactSpeed, KillsOnlyAboveDyingVelocity)
{
    const bool below = GetParam();
    ImpactProbe::offsetBelow = below;
    ImpactProbe::impacts = 0;
    // The creator has to be registered before Load, which meets the probe's tag in the level text.
    Engine::Factory::Instance()->RegisterCreator<ImpactProbe>();
    std::string player = Player(0, 2.5f);
    // Replacing zero characters is an insertion: the probe goes directly before the controller, so
    // that the threshold is in place when the controller judges the same collision.
    player.replace(player.find("<Game::PlayerController>"), 0, "<Testing::ImpactProbe/>");
    Load(Ground() + player);
    Play(90);
    // Without an impact the threshold would never have been changed, and the case that expects
    // survival would pass without testing anything.
    ASSERT_GT(ImpactProbe::impacts, 0);
    EXPECT_EQ(Controller()->Dying(), below)
        << (below ? "just above DyingVelocity kills" : "exactly DyingVelocity does not");
}

INSTANTIATE_TEST_SUITE_P(Landing, ImpactSpeed, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "JustAbove" : "Exactly"; });

// A name for the box the character lands on, and whether touching it must kill. The name also
// serves as the test's name, so it may hold only letters, digits and underscores.
struct DeadZoneCase
{
    const char* name;
    bool kills;
};

class DeadZoneName : public PlayerGame, public ::testing::WithParamInterface<DeadZoneCase>
{
};

// Drops the character onto a box whose top is at 1.5 + 0.25 = 1.75. A deadly name must request a
// reload of the same level; any other must act as plain ground, with the centre resting near 2.2.
TEST_P(DeadZoneName, KillsByTheNameBeforeItsLastUnderscore)
{
    const DeadZoneCase& c = GetParam();
    Load(Ground() + StaticBox(c.name, 0, 1.5f, 3, 0.5f) + Player(0, 3.0f));
    Play(90);
    if (c.kills)
    {
        EXPECT_EQ(app->state, Application::Reload) << c.name << ": the level restarts";
        EXPECT_EQ(Engine::Scene::Instance()->nextPath, levelPath) << c.name;
        EXPECT_FALSE(Controller()->Dead()) << c.name << ": the respawn cleared the flag";
    }
    else
    {
        EXPECT_NE(app->state, Application::Reload) << c.name;
        EXPECT_GT(Y(), 1.5f) << c.name << ": the character stands on it";
    }
}

// Only the last underscore cuts the name: "DeadZone_12" becomes "DeadZone" and kills, while
// "DeadZone_a_b" becomes "DeadZone_a" and does not. "Pit_DeadZone" leaves "Pit", and "DeadZoneX"
// has nothing to cut.
INSTANTIATE_TEST_SUITE_P(Names, DeadZoneName,
                         ::testing::Values(DeadZoneCase{"DeadZone", true}, DeadZoneCase{"DeadZone_x", true},
                                           DeadZoneCase{"DeadZone_12", true},
                                           DeadZoneCase{"DeadZoneX", false},
                                           DeadZoneCase{"Pit_DeadZone", false},
                                           DeadZoneCase{"DeadZone_a_b", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// checkpoint tells whether the test sets a respawn point before the restart keys are pressed.
struct RespawnCase
{
    const char* name;
    bool checkpoint;
};

class CtrlR : public PlayerGame, public ::testing::WithParamInterface<RespawnCase>
{
};

// Runs the character away from its start and then presses Ctrl+R, with or without a respawn point
// set beforehand. The two cases differ in the scene file to load next and in the position.
TEST_P(CtrlR, RespawnsToTheLevelOrToTheCheckpoint)
{
    const RespawnCase& c = GetParam();
    Load(Ground() + Player(0, 0.45f));
    Hold(KeyD, 5, 60);
    // Control goes down one frame before R, so it is already held when R arrives.
    Down(Key::Control, 50);
    Down(KeyR, 51);
    Play(70,
         [&](int f)
         {
             // Set at frame 30, well before the keys at 50 and 51, and away from the start at 0 so
             // that the two respawn positions cannot be confused.
             if (f == 30 && c.checkpoint)
                 Controller()->SetRespawnPoint({2.0f, 0.45f});
         });
    EXPECT_EQ(app->state, Application::Reload) << c.name;
    EXPECT_EQ(Engine::Scene::Instance()->nextPath,
              c.checkpoint ? std::string("./data/Scenes/checkpoint_save.xml") : levelPath)
        << c.name;
    // D stays down until frame 60, nine frames after the restart, so this also shows that the
    // character is not run off the respawn point again.
    EXPECT_NEAR(X(), c.checkpoint ? 2.0f : 0.0f, 1e-4f) << c.name << ": moved to the respawn point";
    EXPECT_EQ(VX(), 0.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Points, CtrlR,
                         ::testing::Values(RespawnCase{"BeforeACheckpoint", false},
                                           RespawnCase{"AfterACheckpoint", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares how far the character and the platform move from frame 20 on, which leaves the first
// frames for the character to land on it.
TEST_F(PlayerGame, RidesAMovingPlatform)
{
    Load(MovingPlatform("Lift", 0, 0, 4.0f, 2.0f) + Player(0, 0.65f));
    float start = 0.0f;
    float platformStart = 0.0f;
    Play(100,
         [&](int f)
         {
             if (f == 20)
             {
                 start = X();
                 platformStart = BodyOf("Space_1/Lift")->GetPosition().x;
             }
         });
    const float carried = X() - start;
    const float moved = BodyOf("Space_1/Lift")->GetPosition().x - platformStart;
    // The platform has to have moved for the comparison to mean anything, as two bodies at rest
    // would agree too.
    ASSERT_GT(moved, 2.0f);
    EXPECT_NEAR(carried, moved, 0.15f) << "the character goes where the platform goes";
    EXPECT_EQ(Controller()->Motion().platformBody, BodyOf("Space_1/Lift"));
    EXPECT_GT(Y(), 0.4f) << "still on top of it";
}

// Records each change of the feather count during one fall. The fourth pick-up cannot be seen in
// the count, which stays at 3, so it is recognised by the celebration starting anew.
TEST_F(PlayerGame, FeathersCountToThreeAndAFourthStillCelebrates)
{
    // The character falls through four feather pick-ups, the top one first.
    std::string feathers;
    // The sensors are at heights 5, 4, 3 and 2, all below the character's start at 6.
    for (int i = 0; i < 4; ++i)
        feathers +=
            Sensor("FeatherPower_" + std::to_string(i), 0, 5.0f - 1.0f * static_cast<float>(i), 1, 0.2f);
    Load(Ground() + feathers + Player(0, 6.0f));
    std::vector<uint32_t> counts{0};
    bool endedCelebration = false;
    bool celebratedFourth = false;
    Play(120,
         [&](int)
         {
             if (counts.back() != Controller()->Feathers().Count())
                 counts.push_back(Controller()->Feathers().Count());
             // Four entries, 0 to 3, mean that the third feather has been counted. The celebration
             // has to end here, before the fourth sensor is reached, or a new one could not be
             // told from the old.
             if (counts.size() == 4 && !endedCelebration && CurrentState() == "Game::PlayerAnimCelebration")
             {
                 // The celebration ends on its last drawn frame; headless, its end is played by hand.
                 Machine()->ChangeState("Game::PlayerAnimIdle");
                 endedCelebration = true;
             }
             else if (endedCelebration && CurrentState() == "Game::PlayerAnimCelebration")
                 celebratedFourth = true;
         });
    EXPECT_EQ(counts, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Controller()->FeatherCount(), 3);
    EXPECT_TRUE(celebratedFourth) << "the fourth pick-up plays the celebration again";
}

// Sets five divisors to zero and drives and jumps through the code that uses them. Speed.y stays
// 4.8, so a launch is still expected.
TEST_F(PlayerGame, KeysThatWouldDivideByZeroLeaveTheBodyFinite)
{
    std::string player = Player(0, 0.45f);
    player = WithKey(player, "Speed", "<Speed x=\"0\" y=\"4.8\"/>");
    player = WithKey(player, "JumpRegulator", Value("JumpRegulator", "0"));
    player = WithKey(player, "FallingControl", Value("FallingControl", "0"));
    player = WithKey(player, "X_NOANGLE", Value("X_NOANGLE", "0"));
    player = WithKey(player, "ImpulseReductor", Value("ImpulseReductor", "0"));
    Load(Ground() + player);
    Hold(KeyD, 10, 90);
    Hold(Key::Space, 20, 60);
    bool finite = true;
    float highest = 0.0f;
    Play(100,
         [&](int)
         {
             // Checked on every frame, because a bad value could be gone again by the end.
             // std::max would not show it either: comparing with a NaN keeps the old highest.
             finite = finite && std::isfinite(X()) && std::isfinite(Y()) && std::isfinite(VX()) &&
                      std::isfinite(VY());
             highest = std::max(highest, Y());
         });
    EXPECT_TRUE(finite);
    // No ground or air acceleration without their divisors: only the launch's standing impulse (0.6) moves
    // it.
    EXPECT_LT(std::abs(X()), 0.6f);
    EXPECT_GT(highest, 1.0f) << "the jump still launches";
}

// Sends the drawing events straight to the controller at frames 10 and 70 and reads the state in
// between: frame 25 before D goes down, frame 50 while running, and frame 85 after drawing has
// ended.
TEST_F(PlayerGame, DrawingSwitchesToTheDanceAnimations)
{
    Load(Ground() + Player(0, 0.45f));
    Hold(KeyD, 30, 60);
    std::string standing;
    std::string running;
    std::string after;
    Play(90,
         [&](int f)
         {
             if (f == 10)
             {
                 const Game::StartedDrawing started;
                 Engine::EventHandler::Instance()->SendTo(started, Controller());
             }
             if (f == 25)
                 standing = CurrentState();
             if (f == 50)
                 running = CurrentState();
             if (f == 70)
             {
                 const Game::EndedDrawing ended;
                 Engine::EventHandler::Instance()->SendTo(ended, Controller());
             }
             if (f == 85)
                 after = CurrentState();
         });
    EXPECT_EQ(standing, "Game::PlayerAnimDanceIdle");
    EXPECT_EQ(running, "Game::PlayerAnimDanceRun");
    EXPECT_EQ(after, "Game::PlayerAnimIdle");
}

TEST_F(PlayerGame, TheRightButtonTogglesDrawing)
{
    Load(Ground() + Player(0, 0.45f));
    // QueueAtFrame takes an absolute pump number, so the current count is added to place the
    // button events at frames 10 and 20 of the Play below. Frame 15 then lies between press and
    // release.
    platform->QueueAtFrame(platform->PumpCount() + 10,
                           Engine::PlatformMessage::Button(Engine::MessageKind::ButtonDown, 1));
    platform->QueueAtFrame(platform->PumpCount() + 20,
                           Engine::PlatformMessage::Button(Engine::MessageKind::ButtonUp, 1));
    bool during = false;
    Play(30,
         [&](int f)
         {
             if (f == 15)
                 during = Controller()->Motion().drawing;
         });
    EXPECT_TRUE(during);
    EXPECT_FALSE(Controller()->Motion().drawing);
}

// Starts the character at x = 54 and presses no key: this position alone begins the ending, and
// the controller walks the character on. The ground reaches from 45 to 75, so it carries the whole
// walk.
TEST_F(PlayerGame, TheEndZoneStartsTheEndingWalk)
{
    Load(StaticBox("Ground", 60, -0.5f, 30, 1) + Camera(58, 2) + Scenery("Cloud", 58, 4, 3, 1, 1, 1, 1) +
         Player(54, 0.45f));
    float cameraStart = 0.0f;
    std::vector<float> fade;
    Play(200,
         [&](int f)
         {
             if (f == 0)
             {
                 // Taken at frame 0, so that the later pan can be measured from the camera's first
                 // position.
                 cameraStart = Engine::Scene::Instance()->mainCamera->transform->local.translateX;
                 Controller()->SetFadeSprite(Find("Space_1/Cloud")->GetComponent<Engine::Sprite>());
             }
             // Three frames in a row give two differences, which show a steady loss per frame and
             // not just a lower alpha.
             if (f >= 10 && f < 13)
                 fade.push_back(Controller()->FadeSprite()->Color.a);
         });
    ASSERT_EQ(fade.size(), 3u);
    EXPECT_NEAR(fade[0] - fade[1], 0.01f, 1e-5f) << "the fade sprite loses 0.01 of alpha per frame";
    EXPECT_NEAR(fade[1] - fade[2], 0.01f, 1e-5f);
    EXPECT_TRUE(app->levelEnding);
    EXPECT_TRUE(Controller()->InputBlocked());
    EXPECT_TRUE(Controller()->EndZoneReached());
    EXPECT_TRUE(Controller()->EndReached()) << "the walk reached its target";
    EXPECT_GE(X(), 61.8f);
    EXPECT_LT(X(), 63.0f);
    EXPECT_GT(Engine::Scene::Instance()->mainCamera->transform->local.translateX, cameraStart + 1.0f)
        << "the camera pans away";
}

// Deletes the sprite while the ending is still fading it. The controller has to drop its pointer,
// as the next fade step would otherwise write to a deleted component.
TEST_F(PlayerGame, AFadeSpriteDeletedDuringTheEndingIsLetGoOf)
{
    Load(StaticBox("Ground", 60, -0.5f, 30, 1) + Scenery("Cloud", 58, 4, 3, 1, 1, 1, 1) + Player(54, 0.45f));
    bool fadingBefore = false;
    Play(30,
         [&](int f)
         {
             if (f == 0)
                 Controller()->SetFadeSprite(Find("Space_1/Cloud")->GetComponent<Engine::Sprite>());
             if (f == 10)
             {
                 // An alpha already below 1 proves that the fade was running before the deletion,
                 // so the test does not pass merely because the ending never began.
                 fadingBefore = Controller()->FadeSprite() && Controller()->FadeSprite()->Color.a < 1.0f;
                 Find("Space_1/Cloud")->Destroy();
             }
         });
    EXPECT_TRUE(fadingBefore);
    EXPECT_EQ(Find("Space_1/Cloud"), nullptr);
    EXPECT_EQ(Controller()->FadeSprite(), nullptr) << "the ending goes on without the deleted sprite";
    EXPECT_TRUE(app->levelEnding);
}

// Records a body by hand at frame 5 and destroys it at frame 10, then looks at the record twice:
// at once, when it must be marked released with no body, and after further updates, when it must
// be gone.
TEST_F(PlayerGame, AStrokeBodyDestroyedElsewhereIsNeverTouchedAgain)
{
    Load(Ground() + Crate("Stroke", 1.0f, 0.5f, 0.5f, 0.5f) + Player(0, 0.45f));
    size_t recordsAfterDestroy = 0;
    bool releasedAfterDestroy = false;
    Play(20,
         [&](int f)
         {
             if (f == 5)
                 Controller()->Touched().Track(BodyOf("Space_1/Stroke"), true);
             if (f == 10)
             {
                 // Erased: the stroke's body goes at once, its object at the next frame start.
                 Find("Space_1/Stroke")->GetComponent<Engine::Rigidbody>()->Destroy();
                 // Read in the same callback as the destruction, because the next update removes
                 // the record. The size is tested first, since front() needs a record to exist.
                 recordsAfterDestroy = Controller()->Touched().Records().size();
                 releasedAfterDestroy = recordsAfterDestroy == 1 &&
                                        Controller()->Touched().Records().front().released &&
                                        !Controller()->Touched().Records().front().body;
             }
         });
    EXPECT_EQ(recordsAfterDestroy, 1u);
    EXPECT_TRUE(releasedAfterDestroy) << "the destruction released the record at once";
    EXPECT_TRUE(Controller()->Touched().Records().empty()) << "and the next update dropped it";
}

// Moves the controller's XML in front of the rigidbody's. The controller must be refused with a
// console message, while the rest of the level loads.
TEST_F(PlayerGame, AControllerListedBeforeItsRigidbodyIsSkippedAndTheLevelLoadsOn)
{
    std::string player = Player(0, 0.45f);
    const size_t controller = player.find("<Game::PlayerController>");
    // The closing tag is 25 characters long, so its position plus 25 minus the start gives the
    // length of the whole element.
    const std::string controllerXml =
        player.substr(controller, player.find("</Game::PlayerController>") + 25 - controller);
    player.erase(controller, controllerXml.size());
    // The rigidbody is searched for only after the erase, so the position fits the shortened text.
    player.replace(player.find("<Engine::Rigidbody>"), 0, controllerXml);
    Load(Ground() + player + Crate("Box", 3, 2, 1, 1));
    Play(5);
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_NE(Find("Space_1/Box"), nullptr) << "objects after it still load";
    EXPECT_NE(Engine::Console::Captured().find("Component Game::PlayerController cannot be added to Player"),
              std::string::npos);
}

// Stands the character on a crate registered as a stroke, checks the foot contact and the sinking
// speed, and then erases the stroke under it. Its top is at 0.5, so the character's centre starts
// at 0.945.
TEST_F(PlayerGame, StandingOnAStrokeSinksItAndAnErasedStrokeIsForgotten)
{
    Load(Ground() + Crate("Stroke", 0, 0.25f, 1.5f, 0.5f, 0.2f) + Player(0, 0.5f + 0.445f));
    // Starts at a value the stroke must not have, so a reading that never took place cannot pass.
    b2Vec2 strokeVelocity(1, 1);
    bool byFoot = false;
    Play(
        60,
        [&](int f)
        {
            // The level text only makes a crate; adding it to the brush manager's list makes it
            // one of the strokes.
            if (f == 0)
                Controller()->owner->GetComponent<Game::BrushManager>()->strokes.Add(Find("Space_1/Stroke"));
            if (f == 20)
                byFoot = !Controller()->Touched().Records().empty() && Controller()->Touched().Records().front().byFoot;
            if (f == 30)
                Find("Space_1/Stroke")->Destroy();
        },
        [&](int f)
        {
            if (f == 20)
                strokeVelocity = BodyOf("Space_1/Stroke")->GetLinearVelocity();
        });
    EXPECT_TRUE(byFoot) << "the foot sensor found the stroke";
    EXPECT_FLOAT_EQ(strokeVelocity.x, -0.05f) << "a stroke stood on is given the slow sink velocity";
    EXPECT_FLOAT_EQ(strokeVelocity.y, -0.05f);
    EXPECT_TRUE(Controller()->Touched().Records().empty()) << "the erased stroke's record is gone";
    EXPECT_EQ(Find("Space_1/Stroke"), nullptr);
    // On the stroke the centre would stay near 0.945 and on the ground it is near 0.445, so 0.6
    // separates the two.
    EXPECT_LT(Y(), 0.6f) << "the character fell to the ground";
}

// Adds a five-sided sensor to the character and turns it left once. The pentagon's vertices must
// stay exactly the same while the foot sensor changes sides.
TEST_F(PlayerGame, TurningLeavesShapesOtherThanBoxesAsTheyAre)
{
    std::string player = Player(0, 0.45f);
    // All its x values lie between 0.15 and 0.4, to the right of the body's centre, so a mirrored
    // pentagon would show at once with negative values.
    const std::string pentagon =
        "<Engine::ColliderMultiMesh><Colliders><Fixture_0><Fixture_properties/><Density value=\"0.1\"/>"
        "<Friction value=\"0\"/><isSensor value=\"true\"/><Restitution value=\"0\"/><Fixture_vertices>"
        "<Size value=\"5\"/><Value_0 x=\"0.3\" y=\"0\"/><Value_1 x=\"0.4\" y=\"0.2\"/>"
        "<Value_2 x=\"0.3\" y=\"0.4\"/><Value_3 x=\"0.15\" y=\"0.3\"/><Value_4 x=\"0.15\" y=\"0.1\"/>"
        "</Fixture_vertices></Fixture_0></Colliders></Engine::ColliderMultiMesh>";
    player.replace(player.find("<Engine::StateMachine>"), 0, pentagon);
    Load(Ground() + player);
    Hold(KeyA, 10, 12);
    std::vector<float> before;
    Play(20,
         [&](int f)
         {
             // A vertex count of 5 picks out the pentagon, as the character's boxes have 4. The
             // sample is taken at frame 5, before the turn at frame 10.
             if (f == 5)
                 for (b2Fixture* fx = Body()->GetFixtureList(); fx; fx = fx->GetNext())
                     if (fx->GetType() == b2Shape::e_polygon &&
                         static_cast<b2PolygonShape*>(fx->GetShape())->m_count == 5)
                         for (int i = 0; i < 5; ++i)
                             before.push_back(static_cast<b2PolygonShape*>(fx->GetShape())->m_vertices[i].x);
         });
    ASSERT_EQ(before.size(), 5u) << "the pentagon was built";
    std::vector<float> after;
    for (b2Fixture* fx = Body()->GetFixtureList(); fx; fx = fx->GetNext())
        if (fx->GetType() == b2Shape::e_polygon && static_cast<b2PolygonShape*>(fx->GetShape())->m_count == 5)
            for (int i = 0; i < 5; ++i)
                after.push_back(static_cast<b2PolygonShape*>(fx->GetShape())->m_vertices[i].x);
    EXPECT_EQ(after, before);
    EXPECT_LT(FootSensorX(*Controller()), -0.04f) << "while the boxes were mirrored";
}

} // namespace Testing

namespace Testing
{

// Runs the application's own loop instead of Play, so the reload requested by Ctrl+R is really
// carried out. A hook reads the character before and after it, by pump number.
TEST_F(PlayerGame, CtrlRInTheRunningGameStartsTheLevelAgainAtItsStart)
{
    using namespace Level;
    Load(StaticBox("Ground", 0, -0.5f, 40, 1) + Player(0, 0.45f));
    Down(Engine::Key::Letter('D'), 5);
    Down(Engine::Key::Control, 40);
    Down(Engine::Key::Letter('R'), 41);
    // D is released straight after the restart keys, so that the new character is not run away
    // from the start again.
    Up(Engine::Key::Letter('D'), 42);
    // The -1 stays if the loop ends before pump 60, and the check for at least 0 then reports it.
    float xAfterRestart = -1.0f;
    float xBeforeRestart = 0.0f;
    uint32_t playerBefore = 0;
    uint32_t playerAfter = 0;
    Scripted::hook = [&](Scripted&)
    {
        const uint64_t pump = platform->PumpCount();
        if (pump == 40)
        {
            xBeforeRestart = X();
            playerBefore = Controller()->id;
        }
        // Input is unblocked at pump 2, before the first key at pump 5.
        if (pump == 2)
            Controller()->UnblockInput();
        if (pump == 60)
        {
            xAfterRestart = X();
            // Ids are compared instead of addresses, because a new object may be given the memory
            // of the old one.
            playerAfter = Controller()->id;
        }
    };
    // The closing message at pump 70 ends app->Run(), ten pumps after the last reading.
    platform->QueueAtFrame(70, Engine::PlatformMessage::Closed());
    // The scene loop from the level already loaded, as after the loop's own first load.
    Engine::Scene::Instance()->nextPath = levelPath;
    app->state = Engine::Application::Reload;
    app->Run();
    EXPECT_GT(xBeforeRestart, 1.0f) << "the character had run away from the start";
    EXPECT_GE(xAfterRestart, 0.0f) << "frames ran after the restart";
    EXPECT_NEAR(xAfterRestart, 0.0f, 0.05f) << "the character stands at the level's start again";
    EXPECT_NE(playerAfter, playerBefore) << "the level file was read again: a new character";
    ASSERT_NE(Machine(), nullptr);
    EXPECT_FALSE(Machine()->states.empty()) << "the character keeps its animations";
}

} // namespace Testing
