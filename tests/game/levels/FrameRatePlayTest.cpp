// The same script played with frames paced at 30, 60 and 144 a second on the virtual clock: the world
// takes its fixed steps whatever the frame rate, so a jump rises as high and a run goes as far.
#include "LevelMoves.h"
#include "support/Playthrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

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

} // namespace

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
