// The first level played from its shipped file as a player plays it: the drop cutscene, the run
// through every section with the strokes it needs, the feather, the ending and the return to the menu;
// and a fall into the pit that brings the character back at the checkpoint before it, a restart there,
// and on to the end: the finish counts all the same.
#include "LevelMoves.h"
#include "support/Playthrough.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "game/frontend/MenuManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using Engine::Vec2;
using Testing::Playthrough;

namespace
{

constexpr const char* Prologue = "./data/Scenes/Prologue.xml";
constexpr const char* MainMenu = "./data/Scenes/MainMenu.xml";
constexpr const char* Checkpoint = "./data/Scenes/checkpoint_save.xml";

std::string Where(const Playthrough& play)
{
    char text[200];
    std::snprintf(text, sizeof text, "at (%.2f, %.2f) frame %d state %s scene %s (turn %d at frame %d)",
                  play.Position().x, play.Position().y, play.FrameCount(), play.AnimationState().c_str(),
                  play.ScenePath().c_str(), play.SceneTurns(), play.SceneHistory().back().frame);
    return text;
}

/// The scripted player's moves.
using Player = Testing::LevelMoves;

} // namespace

/// From the checkpoint before the pit to the main menu: over the pit, a line over the gap, a disc
/// under the ledge, a line over the deadly pit and a disc at the second ledge, the end walk.
void FromThePitToTheMenu(Playthrough& play)
{
    Player player(play);
    // The pit, with the checkpoint before it: a running jump clears it.
    EXPECT_TRUE(player.JumpOver(-12.9f, -7.5f, 20)) << Where(play);

    // The gap too wide to jump: a line bridges it.
    EXPECT_TRUE(player.RunTo(-5.3f)) << Where(play);
    player.Settle();
    play.Stroke({{-4.6f, 0.6f}, {5.8f, 0.6f}});
    EXPECT_EQ(play.StrokeCount(), 1u);
    play.Frames(60);
    EXPECT_TRUE(player.JumpOver(play.Position().x + 0.1f, 6.0f, 6)) << "onto the line and across " << Where(play);
    EXPECT_TRUE(player.RunTo(9.5f)) << Where(play);
    EXPECT_GT(play.Position().y, 0.2f);

    // The ledge too high to jump: a disc against it is the step.
    player.Settle();
    player.Disc({12.3f, 0.7f}, 0.6f);
    EXPECT_EQ(play.StrokeCount(), 2u);
    player.JumpOver(11.0f, 11.9f, 10);
    EXPECT_GT(play.Position().y, 1.6f) << "onto the disc " << Where(play);
    player.Settle();
    EXPECT_TRUE(player.ClimbRight(14.0f)) << "onto the ledge " << Where(play);
    EXPECT_GT(play.Position().y, 2.8f);

    // Both: a line over the deadly pit, a disc at the second ledge.
    EXPECT_TRUE(player.RunTo(20.9f)) << Where(play);
    player.Settle();
    play.Stroke({{21.4f, 3.2f}, {29.9f, 3.2f}});
    play.Frames(60);
    EXPECT_TRUE(player.JumpOver(play.Position().x, 30.2f, 6)) << "onto the line and across " << Where(play);
    EXPECT_TRUE(player.RunTo(35.0f)) << Where(play);
    player.Settle();
    player.Disc({36.3f, 3.3f}, 0.6f);
    player.JumpOver(35.6f, 35.9f, 10);
    EXPECT_GT(play.Position().y, 4.0f) << "onto the disc " << Where(play);
    player.Settle();
    EXPECT_TRUE(player.ClimbRight(38.0f)) << "onto the ledge " << Where(play);
    EXPECT_GT(play.Position().y, 5.4f);

    // Down to the end zone: the ending walk, the camera pull-back and the menu.
    EXPECT_TRUE(play.HoldUntil(Playthrough::Right, [&] { return play.Scripted(); }, 900)) << Where(play);
    EXPECT_GE(play.Position().x, 53.0f);
    EXPECT_TRUE(play.LevelEnding());
    EXPECT_TRUE(play.RunUntil([&] { return play.ScenePath() == MainMenu; }, 600)) << Where(play);
}

TEST(PlaythroughHarness, RunsFramesAndStopsOnConditions)
{
    Playthrough play(MainMenu);
    EXPECT_EQ(play.ScenePath(), MainMenu);
    play.Frames(10);
    EXPECT_EQ(play.FrameCount(), 10);
    EXPECT_TRUE(play.RunUntil([&] { return play.FrameCount() >= 15; }, 100));
    EXPECT_EQ(play.FrameCount(), 15) << "a wait ends on the frame its condition holds";
    EXPECT_FALSE(play.RunUntil([] { return false; }, 5));
    EXPECT_EQ(play.FrameCount(), 20) << "and gives up after its frames";
    EXPECT_TRUE(play.RunUntil([] { return true; }, 5));
    EXPECT_EQ(play.FrameCount(), 20) << "a condition already true runs no frame";
    EXPECT_EQ(play.SceneTurns(), 1);
}

namespace
{

/// The whole level as a player plays it, with frames paced at `framesPerSecond` on the virtual clock.
void PlayFromTheDropToTheMenu(int framesPerSecond)
{
    Playthrough play(Prologue);
    play.SetFrameRate(framesPerSecond);
    Player player(play);
    ASSERT_NE(play.PlayerObject(), nullptr) << play.Log();
    EXPECT_TRUE(play.LevelEnding()) << "the drop cutscene starts with the level";
    EXPECT_TRUE(play.Scripted());

    // The drop falls, splashes and the character forms from it; then it is the player's.
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted() && !play.LevelEnding(); }, 1200)) << Where(play);
    const int handedOver = play.Steps();
    EXPECT_GT(handedOver, 600) << "the cutscene plays its three sheets";
    EXPECT_EQ(play.AnimationState(), "Game::PlayerAnimIdle");

    // Running, then the low steps, the feather's shelf off the path, the shallow trench.
    ASSERT_TRUE(player.RunTo(-36.0f)) << Where(play);
    ASSERT_TRUE(player.JumpOver(-35.0f, -30.5f, 12)) << Where(play);
    ASSERT_TRUE(player.RunTo(-29.2f)) << Where(play);
    ASSERT_TRUE(player.JumpOver(-28.4f, -26.4f, 25)) << Where(play);
    EXPECT_GT(play.Position().y, 2.2f) << "on the shelf " << Where(play);
    const auto watch = [&] { return play.Feathers() > 0; };
    if (!watch())
        play.HoldUntil(Playthrough::Right, watch, 60);
    ASSERT_EQ(play.Feathers(), 1) << "the feather is taken " << Where(play);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 300)) << "the celebration ends " << Where(play);
    play.Frames(30);
    EXPECT_EQ(play.Feathers(), 1) << "one feather for the feather, whatever touched it";
    ASSERT_TRUE(player.RunTo(-24.0f)) << "off the shelf " << Where(play);
    player.Settle();
    ASSERT_TRUE(player.JumpOver(-22.5f, -18.5f, 20)) << "over the trench " << Where(play);

    const int turnsBefore = play.SceneTurns();
    FromThePitToTheMenu(play);
    if (::testing::Test::HasFailure())
        return;
    EXPECT_EQ(turnsBefore, 1) << "no death on the way";
    EXPECT_EQ(play.SceneTurns(), 2) << "no death and no respawn on the way";
    EXPECT_NE(play.Log().find("Finished ./data/Scenes/Prologue.xml"), std::string::npos);
    std::printf("[ figures  ] %d frames a second: handed over at step %d, menu at step %d (frame %d)\n",
                framesPerSecond, handedOver, play.Steps(), play.FrameCount());
}

} // namespace

TEST(ProloguePlaythrough, FromTheDropToTheMenuWithTheStrokesAndTheFeather)
{
    PlayFromTheDropToTheMenu(60);
}

// The same script on a slow machine and on a fast display: the world keeps its time.
class ProloguePlaythroughAt : public ::testing::TestWithParam<int>
{
};

TEST_P(ProloguePlaythroughAt, FramesPerSecondPlaysTheSameToTheMenu)
{
    PlayFromTheDropToTheMenu(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rates, ProloguePlaythroughAt, ::testing::Values(30, 144));

TEST(ProloguePlaythrough, AFallIntoThePitAndARestartThereAndTheFinishStillCounts)
{
    Playthrough play(Prologue);
    Player player(play);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted() && !play.LevelEnding(); }, 1200)) << Where(play);
    ASSERT_TRUE(player.RunTo(-36.0f)) << Where(play);
    ASSERT_TRUE(player.JumpOver(-35.0f, -30.5f, 12)) << Where(play);
    ASSERT_TRUE(player.RunTo(-23.0f)) << Where(play);
    player.Settle();
    ASSERT_TRUE(player.JumpOver(-22.5f, -18.5f, 20)) << "over the trench " << Where(play);
    // Walks into the pit without jumping: the dead zone ends the run, the checkpoint file brings it back.
    ASSERT_TRUE(play.HoldUntil(Playthrough::Right, [&] { return play.SceneTurns() == 2; }, 900)) << Where(play);
    ASSERT_EQ(play.SceneHistory().back().path, Checkpoint);
    EXPECT_NEAR(play.Position().x, -15.0f, 0.5f) << "back at the checkpoint before the pit";
    EXPECT_EQ(play.Find("Space_1/Drop"), nullptr) << "the played cutscene is not saved with the checkpoint";
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted() && player.Standing(); }, 300)) << Where(play);
    EXPECT_FALSE(play.LevelEnding());
    EXPECT_EQ(play.Feathers(), 0);
    // A restart with Ctrl+R there: the checkpoint again.
    play.Press(Playthrough::Control);
    play.Press(Engine::Key::Letter('R'));
    play.Frames(1);
    play.Release(Engine::Key::Letter('R'));
    play.Release(Playthrough::Control);
    ASSERT_TRUE(play.RunUntil([&] { return play.SceneTurns() == 3; }, 10)) << Where(play);
    EXPECT_EQ(play.SceneHistory().back().path, Checkpoint);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted() && player.Standing(); }, 300)) << Where(play);
    EXPECT_NEAR(play.Position().x, -15.0f, 0.5f);
    // And play goes on to the end: the finish counts for the Prologue.
    FromThePitToTheMenu(play);
    EXPECT_EQ(play.SceneTurns(), 4) << "the level, two respawns, the menu";
    EXPECT_NE(play.Log().find("Finished ./data/Scenes/Prologue.xml"), std::string::npos);
    EXPECT_TRUE(play.Menu().progress.IsUnlocked(1)) << "Level 1 is open";
}
