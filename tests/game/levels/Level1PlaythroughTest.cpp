// The night level played as a player plays it: scripted keys and mouse strokes over the test backend
// with the virtual clock, from the first frame to the main menu.
#include "support/Playthrough.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformMessage.h"
#include "engine/window/InputManager.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using Engine::Vec2;
using Testing::Playthrough;

namespace
{
const char* LevelPath = "./data/Scenes/Level1.xml";
const char* CheckpointPath = "./data/Scenes/checkpoint_save.xml";
const char* MenuPath = "./data/Scenes/MainMenu.xml";

/// The player's moves, one section of the level at a time.
class Player
{
  public:
    explicit Player(Playthrough& play) : play(play) {}

    bool RunTo(float x, int maxFrames = 600)
    {
        const uint32_t key = play.Position().x < x ? Playthrough::Right : Playthrough::Left;
        const bool right = key == Playthrough::Right;
        return play.HoldUntil(key, [&] {
            if (std::getenv("TRACE"))
                std::printf("   %.2f %.2f v %.2f %.2f air %d\n", play.Position().x, play.Position().y, play.Velocity().x, play.Velocity().y, play.Player()->inAir);
            return right ? play.Position().x >= x : play.Position().x <= x; },
                              maxFrames);
    }
    /// Runs right and jumps once x is passed; holds right until the character lands again.
    /// `holdFrames` of Space make a low hop (a few) or the longest jump (30 or more).
    bool JumpFrom(float x, int holdFrames = 30, int maxFrames = 600)
    {
        play.Press(Playthrough::Right);
        const bool reached = play.RunUntil([&] { return play.Position().x >= x; }, maxFrames);
        play.Press(Playthrough::Jump);
        play.Frames(holdFrames);
        play.Release(Playthrough::Jump);
        play.RunUntil([&] { return play.Player()->inAir; }, 10);
        play.RunUntil([&] {
            if (std::getenv("TRACE"))
                std::printf("   j %.2f %.2f v %.2f %.2f air %d dead %d dying %d\n", play.Position().x, play.Position().y, play.Velocity().x, play.Velocity().y, play.Player()->inAir, play.Player()->dead, play.Player()->dying);
            return !play.Player()->inAir; }, 180);
        play.Release(Playthrough::Right);
        play.Frames(1);
        return reached;
    }
    /// Stands still until the character rests on the ground.
    void Settle(int frames = 20)
    {
        play.Frames(frames);
        play.RunUntil([&] { return !play.Player()->inAir && std::abs(play.Velocity().y) < 0.05f; }, 240);
    }
    /// The selector opens on the first wheel notch and turns one brush further on the second.
    void NextBrush()
    {
        play.platform->Queue(Engine::PlatformMessage::WheelBy(1));
        play.Frames(20);
        play.platform->Queue(Engine::PlatformMessage::WheelBy(1));
        play.Frames(90);
    }
    int Brush() const { return Manager()->currentBrush; }
    int BrushKind() const { return Manager()->brushes[static_cast<size_t>(Brush())]->kind; }
    /// A bouncy line: a click at each corner, a double-click at the last.
    void Bouncy(const std::vector<Vec2>& corners)
    {
        for (size_t i = 0; i < corners.size(); ++i)
        {
            play.MoveMouse(corners[i]);
            play.Frames(2);
            if (i + 1 < corners.size())
            {
                play.PressButton(Playthrough::LeftButton);
                play.Frames(2);
                play.ReleaseButton(Playthrough::LeftButton);
                play.Frames(8);
            }
            else
            {
                play.platform->Queue(Engine::PlatformMessage::Button(Engine::MessageKind::DoubleClick, 0));
                play.Frames(2);
                play.ReleaseButton(Playthrough::LeftButton);
                play.Frames(2);
            }
        }
    }
    /// Against a ledge's face, standing on a bouncy line: a jump, and right held into the face, so that
    /// the bounce that follows lifts the character over the edge onto ground whose top is `ledgeTop`.
    bool BounceUp(float ledgeTop, int jumpFrames)
    {
        play.Press(Playthrough::Right);
        play.Press(Playthrough::Jump);
        play.Frames(jumpFrames);
        play.Release(Playthrough::Jump);
        const bool landed = play.RunUntil(
            [&] {
                if (std::getenv("TRACE"))
                    std::printf("   b %.2f %.2f v %.2f %.2f\n", play.Position().x, play.Position().y,
                                play.Velocity().x, play.Velocity().y);
                return !play.Player()->inAir && play.Position().y > ledgeTop;
            },
            300);
        play.Release(Playthrough::Right);
        play.Frames(1);
        return landed;
    }
    Game::BrushManager* Manager() const { return play.PlayerObject()->GetComponent<Game::BrushManager>(); }
    b2Body* BodyOf(const std::string& path) const
    {
        Engine::GameObject* object = play.Find(path);
        auto* rigidbody = object ? object->GetComponent<Engine::Rigidbody>() : nullptr;
        return rigidbody ? rigidbody->body : nullptr;
    }
    void Report(const char* what) const
    {
        std::printf("%-24s frame %5d at (%7.2f, %5.2f) feathers %d strokes %zu scene %s\n", what, play.FrameCount(),
                    play.Position().x, play.Position().y, play.Feathers(), play.StrokeCount(),
                    play.ScenePath().c_str());
    }

    Playthrough& play;
};

TEST(Level1Playthrough, FromTheStartPastEveryHazardWithEveryBrushOntoTheLowLedge)
{
    Playthrough play(LevelPath);
    Player p(play);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 1500));
    EXPECT_EQ(play.Feathers(), 0);
    // The brush the character came with: a rigid line dropped behind it, and left there.
    ASSERT_EQ(p.BrushKind(), 0);
    play.Stroke({{-77.2f, 1.0f}, {-75.6f, 1.4f}});
    play.Frames(20);
    ASSERT_EQ(play.StrokeCount(), 1u);

    // The chain pick-up lies on the path.
    ASSERT_TRUE(p.RunTo(-66.5f));
    ASSERT_TRUE(play.RunUntil([&] { return play.Feathers() == 1 && !play.Scripted(); }, 300));
    p.Report("chain picked up");

    // The practice ditch under its low ceiling: a chain from post to post.
    ASSERT_TRUE(p.RunTo(-62.6f));
    p.Settle();
    p.NextBrush();
    ASSERT_EQ(p.BrushKind(), 1);
    play.Stroke({{-61.8f, -0.05f}, {-60.5f, -0.65f}, {-59.2f, -1.25f}});
    play.Frames(30);
    ASSERT_EQ(play.StrokeCount(), 2u);
    const bool crossed = p.RunTo(-57.6f);
    p.Report("ditch crossed");
    ASSERT_TRUE(crossed);
    ASSERT_GT(play.Position().y, -1.0f);
    p.JumpFrom(-57.6f);
    ASSERT_GT(play.Position().y, 0.2f);

    // The chasm: the same, where falling costs a respawn at the checkpoint just before it.
    ASSERT_TRUE(p.RunTo(-50.6f));
    p.Settle(60);
    play.Stroke({{-49.8f, -0.05f}, {-48.4f, -0.65f}, {-47.0f, -1.25f}});
    play.Frames(30);
    ASSERT_TRUE(p.RunTo(-45.4f));
    p.Report("chasm crossed");
    ASSERT_GT(play.Position().y, -1.0f);
    p.JumpFrom(-45.4f);
    ASSERT_GT(play.Position().y, 0.2f);
    ASSERT_EQ(play.SceneTurns(), 1) << "the character died on the way";

    // Spikes to hop over, then the lift over the fire trench: wait for it at the near bank.
    p.JumpFrom(-41.2f, 6);
    p.Report("spikes passed");
    ASSERT_EQ(play.SceneTurns(), 1);
    b2Body* lift = p.BodyOf("Space_1/Lift_1");
    ASSERT_NE(lift, nullptr);
    ASSERT_TRUE(p.RunTo(-35.4f));
    p.Settle();
    ASSERT_TRUE(play.RunUntil([&] { return lift->GetPosition().x < -33.95f; }, 600));
    ASSERT_TRUE(p.RunTo(-34.2f));
    ASSERT_TRUE(play.RunUntil([&] { return lift->GetPosition().x > -29.05f; }, 600));
    p.Report("lift ridden");
    ASSERT_TRUE(p.RunTo(-27.0f));
    p.Report("fire passed");
    ASSERT_EQ(play.SceneTurns(), 1);

    // The rock trap: the trigger lets the boulder go; it drops into the groove and fills it.
    ASSERT_TRUE(p.RunTo(-24.8f));
    play.Frames(1);
    b2Body* rock = p.BodyOf("Space_1/Rock_1");
    ASSERT_NE(rock, nullptr);
    ASSERT_TRUE(play.RunUntil([&] { return rock->GetPosition().y < 0.0f && rock->GetLinearVelocity().Length() < 0.05f; }, 300));
    p.Report("rock fell");
    p.JumpFrom(-22.6f, 6);
    ASSERT_TRUE(p.RunTo(-18.0f));
    p.Report("groove crossed");

    // The fall ledge: it drops with its trap block as soon as the character stands on it.
    p.JumpFrom(-17.3f, 8);
    p.Report("on the fall ledge");
    p.JumpFrom(play.Position().x);
    p.Report("pit crossed");
    ASSERT_TRUE(p.RunTo(-8.0f));
    ASSERT_EQ(play.SceneTurns(), 1);
    ASSERT_TRUE(play.RunUntil([&] { return play.Feathers() == 2 && !play.Scripted(); }, 300));
    p.Report("bouncy picked up");

    // The bouncy practice: a line on the ground before the low ledge, jumped on from beside it; the
    // bounce is steered onto the ledge.
    p.Settle();
    p.NextBrush();
    ASSERT_EQ(p.BrushKind(), 2);
    p.Bouncy({{-7.4f, 0.5f}, {-6.6f, 0.4f}, {-5.8f, 0.5f}});
    play.Frames(30);
    ASSERT_EQ(play.StrokeCount(), 4u);
    p.Report("bouncy line drawn");
    ASSERT_TRUE(p.RunTo(-8.9f));
    p.Settle(10);
    ASSERT_TRUE(p.BounceUp(2.4f, 6));
    p.Report("low ledge");

}

} // namespace
