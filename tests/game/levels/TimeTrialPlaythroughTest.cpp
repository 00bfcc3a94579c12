// Time trials on the Prologue played from its shipped file: a first finish sets the level's best time
// and keeps its run; a slower finish keeps both while the best run plays beside it as a ghost that
// takes, step by step, the poses the character had in the first run; a faster finish replaces both.
// And a ghost changes nothing the physics simulate.
#include "LevelMoves.h"
#include "support/AllocationCounter.h"
#include "support/Playthrough.h"

#include "engine/app/MenuSystem.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PoseHash.h"
#include "engine/resources/Texture.h"
#include "game/frontend/GhostRun.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/TimeTrial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using Engine::Vec2;
using Testing::Playthrough;

/// From the checkpoint before the pit to the main menu (beside the Prologue's playthrough).
void FromThePitToTheMenu(Playthrough& play);

namespace
{

constexpr const char* Prologue = "./data/Scenes/Prologue.xml";
constexpr const char* MainMenu = "./data/Scenes/MainMenu.xml";
constexpr const char* GhostFile = "./data/Scenes/Prologue_best.ghost";

/// What a player sees of a figure: where it is, its size and facing, its sheet and cell.
struct Look
{
    Engine::Transform2D place;
    std::string sheet;
    int cell = 0;
};

Look LookOf(const Engine::GameObject* object)
{
    Look look;
    if (!object)
        return look;
    if (const auto* transform = object->GetComponent<Engine::TransformComp>())
        look.place = transform->GetWorldTransform();
    if (const auto* sprite = object->GetComponent<Engine::SpriteAnimation>())
    {
        if (const auto texture = sprite->Texture.lock())
            look.sheet = texture->name;
        look.cell = sprite->Index;
    }
    return look;
}

Game::TimeTrial& Trial()
{
    return Game::MenuManager::Instance()->trial;
}

size_t Steps()
{
    return Trial().current.poses.size();
}

/// One whole run of the Prologue from its start: `idle` frames of standing still once the character
/// is the player's, then the scripted run to the menu. Each frame until the first stretch of running
/// ends, `watch` sees the step count.
void PlayTheLevel(Playthrough& play, int idle, const std::function<void()>& watch)
{
    Testing::LevelMoves player(play);
    ASSERT_TRUE(play.RunUntil(
        [&]
        {
            watch();
            return !play.Scripted() && !play.LevelEnding();
        },
        1200));
    if (idle > 0)
    {
        int left = idle;
        play.RunUntil(
            [&]
            {
                watch();
                return --left <= 0;
            },
            idle);
    }
    ASSERT_TRUE(play.HoldUntil(
        Playthrough::Right,
        [&]
        {
            watch();
            return play.Position().x >= -36.0f;
        },
        600));
    ASSERT_TRUE(player.JumpOver(-35.0f, -30.5f, 12));
    ASSERT_TRUE(player.RunTo(-29.2f));
    ASSERT_TRUE(player.JumpOver(-28.4f, -26.4f, 25));
    if (play.Feathers() == 0)
        play.HoldUntil(Playthrough::Right, [&] { return play.Feathers() > 0; }, 60);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 300));
    ASSERT_TRUE(player.RunTo(-24.0f));
    player.Settle();
    ASSERT_TRUE(player.JumpOver(-22.5f, -18.5f, 20));
    FromThePitToTheMenu(play);
    ASSERT_EQ(play.ScenePath(), MainMenu);
}

std::string FileText(const std::string& path)
{
    Game::GhostRun run;
    return Game::GhostRun::Load(path, run) ? run.Text() : std::string();
}

} // namespace

TEST(TimeTrialPlaythrough, AFirstFinishSetsTheBestASlowerKeepsItAFasterReplacesItAndTheGhostRetracesTheBest)
{
    Playthrough play(Prologue);
    EXPECT_EQ(play.Menu().progress.bestTimes[0], 0.0f) << "a fresh game has no best time";

    // The first run, with a pause of two seconds: the character's look at every step is noted.
    std::map<size_t, Look> firstRun;
    PlayTheLevel(play, 120, [&] { firstRun[Steps()] = LookOf(play.PlayerObject()); });
    if (HasFatalFailure())
        return;
    const float first = play.Menu().progress.bestTimes[0];
    EXPECT_GT(first, 20.0f) << "the level's time is kept as its best";
    Game::GhostRun kept;
    ASSERT_TRUE(Game::GhostRun::Load(GhostFile, kept)) << play.Log();
    EXPECT_NEAR(kept.seconds, first, 1e-4f);
    EXPECT_NEAR(static_cast<float>(kept.poses.size()) / 60.0f, first, 0.05f) << "a pose a step, 60 steps a second";
    EXPECT_NE(play.Log().find("Level time"), std::string::npos) << "the time shows at the end zone";

    // A slower run (twenty seconds standing): the best stays, and the best run plays beside it.
    play.Open(Prologue);
    ASSERT_EQ(play.ScenePath(), Prologue);
    const std::string keptText = FileText(GhostFile);
    int compared = 0;
    int apart = 0;
    PlayTheLevel(play, 1200,
                 [&]
                 {
                     const size_t step = Steps();
                     const auto noted = firstRun.find(step - 1);
                     const Engine::GameObject* ghost = play.Find("Space_1/Ghost");
                     if (step == 0 || noted == firstRun.end() || !ghost)
                         return;
                     const Look seen = LookOf(ghost);
                     const Look& was = noted->second;
                     ASSERT_EQ(seen.place, was.place) << "the ghost at step " << step - 1;
                     ASSERT_EQ(seen.sheet, was.sheet) << "the ghost's sheet at step " << step - 1;
                     ASSERT_EQ(seen.cell, was.cell) << "the ghost's cell at step " << step - 1;
                     ++compared;
                     const Look now = LookOf(play.PlayerObject());
                     apart += std::fabs(now.place.translateX - seen.place.translateX) > 1.0f;
                 });
    if (HasFatalFailure())
        return;
    EXPECT_GT(compared, 150) << "the ghost was compared through the first stretch of running";
    EXPECT_GT(apart, 60) << "and the ghost ran ahead while the character stood";
    EXPECT_EQ(play.Menu().progress.bestTimes[0], first) << "a slower run keeps the best";
    EXPECT_EQ(FileText(GhostFile), keptText) << "and the best run";

    // A faster run, without standing: it replaces both.
    play.Open(Prologue);
    PlayTheLevel(play, 0, [] {});
    if (HasFatalFailure())
        return;
    const float faster = play.Menu().progress.bestTimes[0];
    EXPECT_LT(faster, first - 1.5f) << "without standing, a better time";
    EXPECT_NE(play.Log().find("Level time " + Game::TimeReadout::Text(faster) + ", a new best"), std::string::npos);
    Game::GhostRun replaced;
    ASSERT_TRUE(Game::GhostRun::Load(GhostFile, replaced));
    EXPECT_NEAR(replaced.seconds, faster, 1e-4f);
    EXPECT_LT(replaced.poses.size(), kept.poses.size());
    std::printf("[ figures  ] best %s, slower run kept it, faster %s\n", Game::TimeReadout::Text(first).c_str(),
                Game::TimeReadout::Text(faster).c_str());
}

TEST(TimeTrialPlaythrough, AGhostChangesNothingThePhysicsSimulate)
{
    // A run without a ghost, noted step by step.
    Engine::PoseHash without;
    Game::GhostRun run;
    {
        Playthrough play(Prologue);
        play.Frames(400);
        play.Hold(Playthrough::Right, 500);
        without = Engine::PoseHash::OfPhysicsWorld();
        run = Trial().current;

        run.seconds = 15.0f;
    }
    // The same run with that run as the best one.
    Playthrough play(Prologue);
    ASSERT_TRUE(run.Save(GhostFile));
    play.Frames(400);
    play.Hold(Playthrough::Right, 500);
    ASSERT_NE(play.Find("Space_1/Ghost"), nullptr) << play.Log();
    const Engine::PoseHash with = Engine::PoseHash::OfPhysicsWorld();
    EXPECT_EQ(with.bodies, without.bodies);
    EXPECT_EQ(with.hash, without.hash) << "the ghost has no body and moves none";
#if OREMBA_COUNT_ALLOCATIONS
    // Steady frames of a run with its ghost: the step's pose goes into room made at the start.
    const size_t before = Trial().current.poses.size();
    // Counted from inside the harness's loop, so that its own set-up of the frames is not.
    long long counted = -1;
    const int from = play.FrameCount() + 1;
    play.RunUntil(
        [&]
        {
            if (play.FrameCount() == from)
                Testing::AllocationCounter::Start();
            if (play.FrameCount() < from + 120)
                return false;
            counted = Testing::AllocationCounter::Stop();
            return true;
        },
        200);
    const size_t ran = static_cast<size_t>(play.FrameCount() - from + 1);
    EXPECT_EQ(Trial().current.poses.size(), before + ran) << "the frames were recorded";
    EXPECT_EQ(counted, 0) << "operator new called during steady frames with a ghost";
#endif
}
