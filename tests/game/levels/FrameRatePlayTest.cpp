// The same script played with frames paced at 30, 60 and 144 a second on the virtual clock: the world
// takes its fixed steps whatever the frame rate, so a jump rises as high and a run goes as far.
#include "LevelMoves.h"
#include "support/Playthrough.h"

#include "engine/physics/PoseHash.h"
#include "engine/window/FrameRateController.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

using Testing::Playthrough;

namespace
{

constexpr const char* Prologue = "./data/Scenes/Prologue.xml";

struct Moves
{
    /// The feet's rise over where a full jump from a standstill left the ground.
    float apex = 0.0f;
    /// The way covered by 1.5 s of running from a standstill.
    float run = 0.0f;
};

/// On the Prologue's first ground, once the cutscene gives control: a jump held a third of a second,
/// then 1.5 s of running right.
Moves JumpAndRun(int framesPerSecond)
{
    Playthrough play(Prologue);
    play.SetFrameRate(framesPerSecond);
    Testing::LevelMoves player(play);
    Moves moves;
    EXPECT_TRUE(play.RunUntil([&] { return !play.Scripted() && !play.LevelEnding(); }, 1200));
    EXPECT_TRUE(player.Settle());
    const float ground = play.Position().y;
    float highest = ground;
    play.Press(Playthrough::Jump);
    play.Frames(20);
    play.Release(Playthrough::Jump);
    EXPECT_TRUE(play.RunUntil(
        [&]
        {
            highest = std::max(highest, play.Position().y);
            return play.Velocity().y < 0.0f && player.Standing();
        },
        240));
    moves.apex = highest - ground;
    EXPECT_TRUE(player.Settle());
    const float from = play.Position().x;
    play.Hold(Playthrough::Right, 90);
    moves.run = play.Position().x - from;
    std::printf("[ figures  ] %d frames a second: jump apex %.4f m, 1.5 s run %.4f m, %d frames for %d steps\n",
                framesPerSecond, moves.apex, moves.run, play.FrameCount(), play.Steps());
    return moves;
}

class FrameRates : public ::testing::TestWithParam<int>
{
};

/// What the Prologue's drop cutscene and a jump after it take at a game speed, in steps and in drawn
/// frames (60 a second), and the pose hash after every step.
struct Played
{
    int cutsceneSteps = 0;
    int cutsceneFrames = 0;
    int jumpSteps = 0;
    int jumpFrames = 0;
    std::vector<uint64_t> hashes;
};

Played AtGameSpeed(double speed)
{
    Playthrough play(Prologue);
    Engine::FrameRateController::Instance()->gameSpeed = speed;
    Played played;
    // One step at a time (a frame of no step does not count), the poses noted after each.
    const auto step = [&]
    {
        play.Frames(1);
        played.hashes.resize(static_cast<size_t>(play.Steps()) + 1);
        played.hashes[static_cast<size_t>(play.Steps())] = Engine::PoseHash::OfPhysicsWorld().hash;
    };
    for (int i = 0; i < 1500 && (play.Scripted() || play.LevelEnding()); ++i)
        step();
    played.cutsceneSteps = play.Steps();
    played.cutsceneFrames = play.FrameCount();
    EXPECT_FALSE(play.Scripted());
    const int steps = play.Steps();
    const int frames = play.FrameCount();
    play.Press(Playthrough::Jump);
    for (int i = 0; i < 20; ++i)
        step();
    play.Release(Playthrough::Jump);
    // Until the feet are on the ground again.
    for (int i = 0; i < 240 && play.Player() && play.Player()->Motion().inAir; ++i)
        step();
    played.jumpSteps = play.Steps() - steps;
    played.jumpFrames = play.FrameCount() - frames;
    std::printf("[ figures  ] game speed %.0f %%: cutscene %d steps in %d frames, jump %d steps in %d frames\n",
                speed * 100.0, played.cutsceneSteps, played.cutsceneFrames, played.jumpSteps, played.jumpFrames);
    return played;
}

} // namespace

TEST(AssistMode, AtSixtyPercentTheCutsceneAndAJumpTakeLongerAndSimulateTheSame)
{
    const Played full = AtGameSpeed(1.0);
    const Played slow = AtGameSpeed(0.6);
    ASSERT_GT(full.cutsceneSteps, 600);
    ASSERT_GT(full.jumpSteps, 40);
    EXPECT_EQ(full.cutsceneFrames, full.cutsceneSteps) << "one step a frame at full speed";
    EXPECT_EQ(slow.cutsceneSteps, full.cutsceneSteps) << "the same simulation";
    EXPECT_EQ(slow.jumpSteps, full.jumpSteps);
    EXPECT_NEAR(slow.cutsceneFrames, full.cutsceneFrames / 0.6, 2.0) << "1/0.6 of the time";
    EXPECT_NEAR(slow.jumpFrames, full.jumpFrames / 0.6, 2.0);
    ASSERT_EQ(slow.hashes.size(), full.hashes.size());
    size_t differ = 0;
    for (size_t i = 1; i < full.hashes.size(); ++i)
        differ += slow.hashes[i] != full.hashes[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u) << "of " << full.hashes.size() - 1 << " steps, the poses differ after some";
}

TEST_P(FrameRates, AJumpRisesAndARunGoesAsFarAsAtSixty)
{
    static const Moves sixty = JumpAndRun(60);
    ASSERT_GT(sixty.apex, 1.5f) << "a full jump clears the 1.5 m ledge";
    ASSERT_GT(sixty.run, 5.0f);
    const Moves moves = JumpAndRun(GetParam());
    EXPECT_NEAR(moves.apex, sixty.apex, 0.01f * sixty.apex);
    EXPECT_NEAR(moves.run, sixty.run, 0.01f * sixty.run);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRates, ::testing::Values(30, 60, 144));
