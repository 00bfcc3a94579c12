// The character's animation states in a game with a real OpenGL context, where drawn frames advance the
// sprite sheets: the begin-level pose, the held jump pose, death and recovery, the celebration, the
// feather sheets and the drop cutscene that hands the character to the player.
#include "PlayerGame.h"

#include "engine/app/Application.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/IState.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/Texture.h"
#include "engine/logic/AnimationState.h"
#include "game/player/PlayerAnimGota.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

#include <array>
#include <vector>

namespace Testing
{
using namespace Level;
namespace Key = Engine::Key;

namespace
{
const uint32_t KeyD = Key::Letter('D');

// Reads the name through a weak reference that is locked only for this call. A null sprite and an
// expired texture both give an empty string, so a comparison with an expected path fails instead
// of crashing.
std::string TextureName(const Engine::Sprite* sprite)
{
    const auto texture = sprite ? sprite->Texture.lock() : nullptr;
    return texture ? texture->name : std::string();
}

// Finds the box by its geometry: the first polygon fixture whose centroid lies within 0.01 of the
// body's origin in x. Circles and off-centre polygons are passed over. With no match the answer is
// false, the same as for a solid box, so a test that expects false needs other evidence that it
// looked at the right moment.
bool SolidBoxIsSensor(b2Body* body)
{
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetType() == b2Shape::e_polygon &&
            std::abs(static_cast<b2PolygonShape*>(f->GetShape())->m_centroid.x) < 0.01f)
            return f->IsSensor();
    return false;
}
} // namespace

class PlayerAnimation : public PlayerGame
{
  protected:
    // Replaces the base set-up rather than extending it, because the sheets these tests read
    // advance only when frames are drawn.
    void SetUp() override { Start(Graphics::OpenGL); }
};

TEST_F(PlayerAnimation, TheBeginLevelPoseBlocksInputUntilItsLastFrame)
{
    // Loaded with false, the level opens in the begin-level pose, which is what this test watches.
    Load(Ground() + Camera(0, 1) + Player(0, 0.45f), false);
    // D goes down inside the pose and stays down past its end, so one unbroken press has to be
    // ignored first and obeyed later.
    Hold(KeyD, 5, 120);
    float xWhilePosing = 0.0f;
    int posedUntil = -1;
    Play(120,
         [&](int f)
         {
             // Both values are overwritten on each posed frame, so after the run they hold the
             // last frame of the pose and the position on it.
             if (CurrentState() == "Game::PlayerAnimBeginLevel")
             {
                 posedUntil = f;
                 xWhilePosing = X();
             }
         });
    // 12 x 0.08 s is 0.96 s, about 58 frames at 60 a second; the bounds leave a few frames on
    // either side. The initial -1 fails here if the pose was never seen.
    EXPECT_GT(posedUntil, 50) << "twelve frames of 0.08 s";
    EXPECT_LT(posedUntil, 66);
    EXPECT_NEAR(xWhilePosing, 0.0f, 1e-4f) << "D held, but the character stood still";
    EXPECT_FALSE(Controller()->InputBlocked());
    EXPECT_GT(X(), 1.0f) << "then it ran";
    EXPECT_EQ(CurrentState(), "Game::PlayerAnimRun");
}

TEST_F(PlayerAnimation, TheJumpPoseHoldsOnFrameTwelve)
{
    Load(Ground() + Camera(0, 1) + Player(0, 0.45f));
    // The release is set for after the last played frame, so Space stays down for the rest of the
    // run.
    Hold(Key::Space, 10, 60);
    std::vector<int> indices;
    bool frozen = false;
    Play(55,
         [&](int f)
         {
             // Sampling starts thirty frames after the press, to give the sheet time to reach the
             // cell it holds.
             if (f > 40 && CurrentState() == "Game::PlayerAnimJump")
             {
                 indices.push_back(Sprite()->Index);
                 frozen = frozen || !Sprite()->Playing;
             }
         });
    // Without a sample the loop over the indices would pass without checking anything.
    ASSERT_FALSE(indices.empty());
    // A cell of 12 could also be caught in passing; a stopped sprite shows that it is being held.
    EXPECT_TRUE(frozen);
    for (int index : indices)
        EXPECT_EQ(index, 12);
    EXPECT_EQ(TextureName(Sprite()), "./data/Animations/0_plumas/Jump_SP_0.png");
}

TEST_F(PlayerAnimation, AJumpSheetShorterThanThirteenFramesNeverFreezes)
{
    Load(Ground() + Camera(0, 1) + Player(0, 0.45f));
    // The cast is unchecked, so the state registered under this name must really be an
    // AnimationState.
    auto* jump = static_cast<Engine::AnimationState*>(Machine()->GetState("Game::PlayerAnimJump"));
    // Eight cells have indices 0 to 7, so the cell 12 on which the full sheet stops is never
    // reached. At 0.03 s each they last 0.24 s, about 14 frames, and looping carries the sheet
    // round more than twice in the frames required below.
    jump->frameTimes.assign(8, 0.03f);
    jump->loop = true;
    Hold(Key::Space, 10, 60);
    bool everFrozen = false;
    int inJump = 0;
    Play(55,
         [&](int)
         {
             if (CurrentState() == "Game::PlayerAnimJump")
             {
                 ++inJump;
                 everFrozen = everFrozen || !Sprite()->Playing;
             }
         });
    // Shows that the jump state was watched long enough for a freeze to be noticed.
    EXPECT_GT(inJump, 30);
    EXPECT_FALSE(everFrozen);
}

TEST_F(PlayerAnimation, DeathPlaysForwardThenBackwardAndPlayResumesWhereItHappened)
{
    // The character starts 12.5 up instead of at the standing height of 0.45, so the landing
    // itself is the deadly impact.
    Load(Ground() + Camera(0, 2) + Player(1.0f, 12.5f));
    // D is pressed only near the end of the run, when the recovery must already be over for it to
    // have an effect.
    Hold(KeyD, 175, 195);
    std::vector<int> forward;
    std::vector<int> backward;
    bool sensorWhileDying = false;
    float diedAt = 0.0f;
    int idleAgain = -1;
    Play(195,
         [&](int f)
         {
             if (CurrentState() == "Game::PlayerAnimDie")
             {
                 (Sprite()->Play_reverse ? backward : forward).push_back(Sprite()->Index);
                 sensorWhileDying = sensorWhileDying || SolidBoxIsSensor(Body());
                 // Ends up as the position on the last frame of the death state, after both halves
                 // of the animation.
                 diedAt = X();
             }
             else if (!forward.empty() && idleAgain < 0)
                 idleAgain = f;
         });
    ASSERT_FALSE(forward.empty()) << "the fall killed";
    ASSERT_FALSE(backward.empty());
    // The sheet starts at 0; the frame time left over from the previous sheet may already be spent.
    EXPECT_LE(forward.front(), 1);
    EXPECT_EQ(forward.back(), 8) << "forward to the last frame";
    // The last index is 8 in this half too, not 0, so the direction has to be read from
    // Play_reverse and not from the index.
    EXPECT_EQ(backward.back(), 8) << "then the whole sheet backward";
    EXPECT_TRUE(sensorWhileDying) << "the solid box does not collide during the animation";
    EXPECT_FALSE(SolidBoxIsSensor(Body())) << "and is solid again afterwards";
    // Set on the first frame outside the death state once dying has been seen; it stays -1 if the
    // character never leaves that state.
    EXPECT_GT(idleAgain, 0);
    EXPECT_FALSE(Controller()->Dead());
    EXPECT_FALSE(Controller()->Dying());
    EXPECT_NEAR(diedAt, 1.0f, 0.05f) << "the character is not moved back to the start";
    EXPECT_GT(X(), 1.5f) << "control returned: D runs";
}

TEST_F(PlayerAnimation, EnteringDeathWithoutAnImpactLeavesTheShapesAlone)
{
    Load(Ground() + Camera(0, 1) + Player(0, 0.45f));
    bool sensor = false;
    bool entered = false;
    Play(30,
         [&](int f)
         {
             // Forces the state on a character standing on the ground, so no impact comes before
             // it as it does after a fall.
             if (f == 10)
                 Machine()->ChangeState("Game::PlayerAnimDie");
             if (CurrentState() == "Game::PlayerAnimDie")
             {
                 entered = true;
                 sensor = sensor || SolidBoxIsSensor(Body());
             }
         });
    // The sensor flag starts false, so the next check means something only if the state was really
    // entered.
    EXPECT_TRUE(entered);
    EXPECT_FALSE(sensor);
}

TEST_F(PlayerAnimation, AFeatherIsCelebratedWithItsSheetThenTheCharacterStands)
{
    Load(Ground() + Camera(0, 1) + Player(0, 0.45f));
    bool blocked = false;
    std::string sheet;
    int celebrating = 0;
    Play(120,
         [&](int f)
         {
             if (f == 10)
                 Controller()->GainFeather();
             if (CurrentState() == "Game::PlayerAnimCelebration")
             {
                 ++celebrating;
                 blocked = blocked || Controller()->InputBlocked();
                 sheet = TextureName(Sprite());
             }
         });
    // 12 x 0.07 s is 0.84 s, about 50 frames at 60 a second.
    EXPECT_GT(celebrating, 40) << "twelve frames of 0.07 s";
    EXPECT_TRUE(blocked);
    EXPECT_EQ(sheet, "./data/Animations/1_plumas/Celebration_SP_1.png");
    EXPECT_EQ(CurrentState(), "Game::PlayerAnimIdle");
    EXPECT_FALSE(Controller()->InputBlocked());
    EXPECT_EQ(TextureName(Sprite()), "./data/Animations/1_plumas/Idle_SP_1.png")
        << "one feather shows from now on";
}

TEST_F(PlayerAnimation, WithThreeFeathersTheStatesShowTheirFourthSheet)
{
    Load(Ground() + Camera(0, 1) + Player(0, 0.45f));
    // Frame 18 falls inside this press and frame 28 eight frames after its release, so one run
    // samples both the running and the standing sheet.
    Hold(KeyD, 10, 20);
    std::string idle;
    std::string run;
    Play(30,
         [&](int f)
         {
             // The count is set directly, not through GainFeather, so no celebration is expected
             // to delay the run.
             if (f == 5)
                 Controller()->Feathers().SetCount(3);
             if (f == 18)
                 run = TextureName(Sprite());
             if (f == 28)
                 idle = TextureName(Sprite());
         });
    EXPECT_EQ(idle, "./data/Animations/3_plumas/Idle_SP_3.png");
    EXPECT_EQ(run, "./data/Animations/3_plumas/Run_SP_3.png");
}

TEST_F(PlayerAnimation, TheDropCutsceneHandsTheCharacterToThePlayer)
{
    // The first level: the character waits (its machine starts standing); a drop falls, splashes and
    // the character forms from it.
    std::string player = Player(0, 0.45f);
    // Starts the character's machine in the standing state, so that it waits for the drop.
    player = WithKey(player, "InitState", Value("InitState", "Game::PlayerAnimIdle"));
    const std::string drop =
        "<Engine::GameObject><Name value=\"Drop\"/><Components><Engine::TransformComp><Local>"
        "<Translate x=\"0\" y=\"1\"/><Scale x=\"1\" y=\"2\"/><Rotate "
        "value=\"0\"/></Local></Engine::TransformComp>"
        "<Engine::SpriteAnimation><Z_Order value=\"120\"/><Mesh value=\"./data/Meshes/Basic.mesh\"/>"
        "<Texture value=\"./data/Animations/0_99.png\"/><Rows value=\"10\"/><Columns value=\"10\"/>"
        "<Playing value=\"true\"/></Engine::SpriteAnimation>"
        "<Engine::StateMachine><InitState value=\"Game::PlayerAnimGota\"/><States><Game::PlayerAnimGota>"
        "<Anim_tex><Size value=\"1\"/><Value_0 value=\"./data/Animations/0_99.png\"/></Anim_tex>"
        "<Loop value=\"false\"/><Index value=\"0\"/><Rows value=\"10\"/><Cols value=\"10\"/>"
        "<Frames><Size value=\"1\"/><Value_0 value=\"0.05\"/></Frames>"
        "</Game::PlayerAnimGota></States></Engine::StateMachine></Components></Engine::GameObject>";
    // The test expects the controller to take this object's sprite as its fade sprite.
    const std::string cloud =
        "<Engine::GameObject><Name value=\"Cloud\"/><Components><Engine::TransformComp><Local>"
        "<Translate x=\"0\" y=\"3\"/><Scale x=\"3\" y=\"1\"/><Rotate value=\"0\"/></Local>"
        "</Engine::TransformComp><Engine::Sprite><Z_Order value=\"130\"/></Engine::Sprite>"
        "</Components></Engine::GameObject>";
    Load(Ground() + Camera(0, 1) + player + drop + cloud, false);
    auto* gota = static_cast<Game::PlayerAnimGota*>(
        Find("Space_1/Drop")->GetComponent<Engine::StateMachine>()->GetState("Game::PlayerAnimGota"));
    ASSERT_NE(gota, nullptr);
    EXPECT_EQ(gota->player, Controller());
    // The same flag is watched below: the hand-over is the first frame on which it is clear again
    // after the character has appeared.
    EXPECT_TRUE(app->levelEnding) << "entering the drop state starts the cutscene";
    EXPECT_EQ(Controller()->FadeSprite(), Find("Space_1/Cloud")->GetComponent<Engine::Sprite>());
    // This press falls within the cutscene; the one at 1000 comes after the latest hand-over the
    // test accepts, and is the one that must move the character.
    Hold(KeyD, 400, 420);
    Hold(KeyD, 1000, 1020);
    // One slot for each phase from 0 to 3, holding the first frame on which it was seen; -1 means
    // not reached.
    std::vector<int> phaseStarts(4, -1);
    float hiddenAlpha = -1.0f;
    int appeared = -1;
    int handedOver = -1;
    float xBeforeHandOver = 0.0f;
    Play(1030,
         [&](int f)
         {
             if (f == 5)
                 hiddenAlpha = Sprite()->Color.a;
             if (phaseStarts[static_cast<size_t>(gota->phase)] < 0)
                 phaseStarts[static_cast<size_t>(std::min(gota->phase, 3))] = f;
             // The character forms through the death state, so being opaque in that state marks
             // its appearance.
             if (appeared < 0 && Sprite()->Color.a == 1.0f && CurrentState() == "Game::PlayerAnimDie")
                 appeared = f;
             if (handedOver < 0 && appeared > 0 && !app->levelEnding)
             {
                 handedOver = f;
                 xBeforeHandOver = X();
             }
         });
    EXPECT_EQ(hiddenAlpha, 0.0f) << "the character is hidden while the drop falls";
    // The sheet has 10 x 10 cells; at 0.05 s each that is 5 s, about 300 frames, and the bound
    // leaves room below it.
    EXPECT_GT(phaseStarts[1], 250) << "the first sheet plays about five seconds";
    EXPECT_GT(phaseStarts[2], phaseStarts[1] + 250);
    EXPECT_GT(phaseStarts[3], phaseStarts[2] + 100);
    // Frame 51 at 0.05 s a cell comes about 2.55 s, or 153 frames, into the second sheet.
    EXPECT_GT(appeared, phaseStarts[1] + 100) << "the character appears on frame 51 of the second sheet";
    EXPECT_LT(appeared, phaseStarts[2]);
    EXPECT_GT(handedOver, phaseStarts[3]) << "it forms after the drop vanished, then stands up";
    EXPECT_LT(handedOver, 1000);
    EXPECT_EQ(Find("Space_1/Drop")->GetComponent<Engine::SpriteAnimation>()->Color.a, 0.0f)
        << "the drop is gone";
    EXPECT_FALSE(Controller()->InputBlocked());
    EXPECT_FALSE(Controller()->Dying());
    EXPECT_GT(X(), xBeforeHandOver + 0.5f) << "and the player runs";
}

TEST_F(PlayerAnimation, APlayedLevelShowsTheCharacterStandingRunningJumpingDyingAndRespawning)
{
    // A small level seen by a fixed camera; the character is played by script. With OREMBA_SCREENSHOTS
    // set, each moment is saved for looking at.
    Load(Scenery("Sky", 2, 1.5f, 9.6f, 5.4f, 0.45f, 0.35f, 0.6f, -10) +
             Scenery("Earth", 2, -0.6f, 12, 1.2f, 0.3f, 0.2f, 0.25f) + StaticBox("Ground", 2, -0.5f, 12, 1) +
             Camera(2, 1.5f) + Player(0, 0.45f),
         false);
    // Capture has to be on before the frames are drawn, since the colour samples below read the
    // captured picture.
    Engine::GraphicsManager::Instance()->SetFrameCapture(true);
    // The pose ends before frame 66, so input from frame 80 on reaches a character that is free to
    // move.
    Hold(KeyD, 80, 110);
    Hold(Key::Space, 120, 150);
    // Control goes down one frame before R, so that it is already held when R arrives.
    Down(Key::Control, 330);
    Down(Key::Letter('R'), 331);
    const auto shown = [](float x, float y)
    {
        // The window pixel under a world point for the camera at (2, 1.5) showing 9.6 x 5.4.
        const auto* g = Engine::GraphicsManager::Instance();
        // The camera's centre maps to the middle of the window: x = 2 gives 0.5 of the width, and
        // x = 4.4 gives 0.75.
        const int px = static_cast<int>(((x - 2.0f) / 9.6f + 0.5f) * static_cast<float>(g->windowWidth));
        // The row grows with world y, so row 0 of the captured frame is the bottom of the view.
        const int py = static_cast<int>(((y - 1.5f) / 5.4f + 0.5f) * static_cast<float>(g->windowHeight));
        const size_t at =
            (static_cast<size_t>(py) * static_cast<size_t>(g->windowWidth) + static_cast<size_t>(px)) * 4;
        const auto& frame = g->CapturedFrame();
        // A point past the end of the buffer, or an empty capture, gives black. Two such samples
        // are equal, so the comparisons with the sky then fail instead of passing unnoticed.
        return at + 3 < frame.size() ? std::array<int, 3>{frame[at], frame[at + 1], frame[at + 2]}
                                     : std::array<int, 3>{};
    };
    std::array<int, 3> sky{};
    std::array<int, 3> standing{};
    std::array<int, 3> running{};
    std::string jumpState;
    std::string dieState;
    Play(340,
         [&](int f)
         {
             const float bodyX = X();
             const float bodyY = Y();
             if (f == 76)
             {
                 Screenshot("standing");
                 sky = shown(bodyX - 1.5f, bodyY + 2.0f);
                 standing = shown(bodyX, bodyY);
             }
             if (f == 101)
             {
                 Screenshot("running");
                 // Samples where the body was a sixtieth of a second earlier; at 3 units a second
                 // that is 0.05 to the left of its present place.
                 running = shown(bodyX - VX() / 60.0f, bodyY);
             }
             if (f == 136)
             {
                 Screenshot("mid_jump");
                 jumpState = CurrentState();
             }
             // Lifts the body to a height from which the fall kills; the 92 frames up to the next
             // screenshot cover the fall and the start of the dying.
             if (f == 170)
                 Body()->SetTransform(b2Vec2(bodyX, 9.0f), 0.0f);
             if (f == 262)
             {
                 Screenshot("dying");
                 dieState = CurrentState();
             }
         });
    Screenshot("respawned");
    EXPECT_NE(standing, sky) << "the character is drawn where it stands";
    EXPECT_NE(running, sky) << "and where it runs";
    EXPECT_EQ(jumpState, "Game::PlayerAnimJump");
    EXPECT_EQ(dieState, "Game::PlayerAnimDie");
    EXPECT_EQ(app->state, Engine::Application::Reload) << "Ctrl+R restarts the level";
    // Dying leaves the character where it fell, so being back at 0 after the run to the right
    // shows that the level was loaded anew.
    EXPECT_NEAR(X(), 0.0f, 1e-3f) << "at the start point";
}

} // namespace Testing
