// What a player finds after dying and coming back from a checkpoint in the shipped levels: the
// feather taken before the checkpoint is still counted and not there to take again, the torches lit
// before it still burn, and the hills and cave backdrops stand where walking there puts them.
#include "LevelMoves.h"
#include "support/Playthrough.h"

#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/FollowTransform.h"
#include "engine/logic/IState.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using Engine::Vec2;
using Testing::Playthrough;

namespace
{

constexpr const char* Checkpoint = "./data/Scenes/checkpoint_save.xml";

std::string Where(const Playthrough& play)
{
    char text[160];
    std::snprintf(text, sizeof text, "at (%.2f, %.2f) frame %d scene %s", play.Position().x,
                  play.Position().y, play.FrameCount(), play.ScenePath().c_str());
    return text;
}

/// Where a layer stands against the camera it follows: its placement less the followed fraction of
/// the camera's. Walking leaves it unchanged; it is the same picture at the same camera position.
Vec2 LayerAnchor(const Playthrough& play, const std::string& layerPath)
{
    Engine::GameObject* layer = play.Find(layerPath);
    auto* follow = layer ? layer->GetComponent<Engine::FollowTransform>() : nullptr;
    auto* own = layer ? layer->GetComponent<Engine::TransformComp>() : nullptr;
    if (!follow || !follow->target || !own)
        return {1e9f, 1e9f};
    const Engine::Transform2D& camera = follow->target->local;
    return {own->local.translateX - follow->translateFactor.x * camera.translateX,
            own->local.translateY - follow->translateFactor.y * camera.translateY};
}

std::string TorchState(const Playthrough& play, int number)
{
    Engine::GameObject* torch = play.Find("Space_1/Torch_" + std::to_string(number));
    auto* machine = torch ? torch->GetComponent<Engine::StateMachine>() : nullptr;
    return machine && machine->GetCurrentState() ? machine->GetCurrentState()->name : "";
}

/// The Prologue to the checkpoint before the pit with the feather, and into the pit.
void ThePrologueAroundARespawn(Playthrough::Graphics graphics)
{
    Playthrough play("./data/Scenes/Prologue.xml", graphics);
    Testing::LevelMoves moves(play);
    const auto settle = [&] { moves.Settle(300, 90); }; // long enough for the easing camera to rest
    const std::vector<std::string> hills = {"Space_1/FarHills", "Space_1/NearHills"};
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted() && !play.LevelEnding(); }, 1200)) << Where(play);
    std::vector<Vec2> atStart;
    for (const std::string& layer : hills)
        atStart.push_back(LayerAnchor(play, layer));

    // The steps, the feather on its shelf, the trench, and on to the checkpoint before the pit.
    ASSERT_TRUE(moves.RunTo(-36.0f)) << Where(play);
    ASSERT_TRUE(moves.JumpOver(-35.0f, -30.5f, 12)) << Where(play);
    ASSERT_TRUE(moves.RunTo(-29.2f)) << Where(play);
    ASSERT_TRUE(moves.JumpOver(-28.4f, -26.4f, 25)) << Where(play);
    if (play.Feathers() == 0)
        play.HoldUntil(
            Playthrough::Right, [&] { return play.Feathers() > 0; }, 60);
    ASSERT_EQ(play.Feathers(), 1) << Where(play);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 300)) << Where(play);
    ASSERT_TRUE(moves.RunTo(-24.0f)) << Where(play);
    settle();
    ASSERT_TRUE(moves.JumpOver(-22.5f, -18.5f, 20)) << Where(play);
    ASSERT_TRUE(play.HoldUntil(
        Playthrough::Right, [&] { return play.Player()->RespawnPoint().x == -15.0f; }, 300))
        << "the checkpoint before the pit " << Where(play);
    play.Release(Playthrough::Right);
    settle();
    const Vec2 cameraBefore = play.CameraCentre();
    play.Screenshot("prologue_before_death");
    std::vector<Vec2> before;
    for (const std::string& layer : hills)
        before.push_back(LayerAnchor(play, layer));

    // Into the pit: the checkpoint file brings the character back.
    ASSERT_TRUE(play.HoldUntil(
        Playthrough::Right, [&] { return play.SceneTurns() == 2; }, 900))
        << Where(play);
    ASSERT_EQ(play.SceneHistory().back().path, Checkpoint);
    EXPECT_EQ(play.Feathers(), 1) << "the feather taken before the checkpoint still counts";
    ASSERT_TRUE(play.RunUntil([&] { return moves.Standing(); }, 300)) << Where(play);
    settle();
    EXPECT_NEAR(play.CameraCentre().x, cameraBefore.x, 0.5f) << "the camera frames the checkpoint again";
    play.Screenshot("prologue_after_respawn");
    for (size_t i = 0; i < hills.size(); ++i)
    {
        const Vec2 after = LayerAnchor(play, hills[i]);
        EXPECT_NEAR(after.x, before[i].x, 0.01f) << hills[i] << " stands where walking there put it";
        EXPECT_NEAR(after.y, before[i].y, 0.01f) << hills[i];
        EXPECT_NEAR(after.x, atStart[i].x, 0.01f) << hills[i] << " against the camera as at the level start";
        EXPECT_NEAR(after.y, atStart[i].y, 0.01f) << hills[i];
    }

    // The taken feather does not lie on its shelf again: it had fallen away when the checkpoint saved.
    if (Engine::GameObject* feather = play.Find("Space_1/FeatherPower_1"))
    {
        EXPECT_LT(feather->GetComponent<Engine::TransformComp>()->local.translateY, 0.0f)
            << "the taken feather stays away";
    }
    EXPECT_EQ(play.Feathers(), 1);
}

/// Level 2 past its first two torches to the first checkpoint, a step back to see the second torch,
/// and a death there.
void TheCaveAroundARespawn(Playthrough::Graphics graphics)
{
    Playthrough play("./data/Scenes/Level2.xml", graphics);
    Testing::LevelMoves moves(play);
    const auto settle = [&] { moves.Settle(300, 90); }; // long enough for the easing camera to rest
    const std::vector<std::string> backdrops = {"Background_Far/ParallaxCamera",
                                                "Background_Near/ParallaxCamera"};
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted() && !play.LevelEnding(); }, 1200)) << Where(play);
    ASSERT_TRUE(moves.WalkUntil([&] { return play.Player()->RespawnPoint().x == -80.0f; }, 900))
        << "the first checkpoint " << Where(play);
    ASSERT_TRUE(play.RunUntil([&] { return TorchState(play, 2) == "Game::TorchLighten"; }, 120))
        << Where(play);
    settle();
    EXPECT_EQ(TorchState(play, 1), "Game::TorchLighten");
    EXPECT_EQ(TorchState(play, 3), "Game::TorchOff");
    // A step back, so that the second torch is in the picture (too far from it to light it).
    const auto stepBack = [&]
    {
        EXPECT_TRUE(play.HoldUntil(
            Playthrough::Left, [&] { return play.Position().x <= -82.4f; }, 120))
            << Where(play);
        settle();
    };
    stepBack();
    std::vector<Vec2> before;
    for (const std::string& layer : backdrops)
        before.push_back(LayerAnchor(play, layer));
    play.Screenshot("cave_before_death");

    play.Player()->Kill(Game::Death::Instant);
    ASSERT_TRUE(play.RunUntil([&] { return play.SceneTurns() == 2; }, 60)) << Where(play);
    ASSERT_EQ(play.SceneHistory().back().path, Checkpoint);
    play.Frames(1);
    // The camera reads back at the level start and eases back from there: the first frame shows both.
    play.Screenshot("cave_first_frame_after_respawn");
    for (int torch : {1, 2})
    {
        EXPECT_EQ(TorchState(play, torch), "Game::TorchLighten") << "torch " << torch << " still burns";
        Engine::GameObject* object = play.Find("Space_1/Torch_" + std::to_string(torch));
        EXPECT_TRUE(object->GetComponent<Engine::SpriteAnimation>()->Playing) << "its flame moves";
    }
    for (int torch = 3; torch <= 12; ++torch)
        EXPECT_EQ(TorchState(play, torch), "Game::TorchOff") << "torch " << torch << " was never reached";
    stepBack();
    EXPECT_EQ(TorchState(play, 2), "Game::TorchLighten");
    play.Screenshot("cave_after_respawn");
    for (size_t i = 0; i < backdrops.size(); ++i)
    {
        const Vec2 after = LayerAnchor(play, backdrops[i]);
        EXPECT_NEAR(after.x, before[i].x, 0.01f) << backdrops[i];
        EXPECT_NEAR(after.y, before[i].y, 0.01f) << backdrops[i];
    }
}

TEST(CheckpointReload, ThePrologueKeepsTheFeatherAndTheHillsWhereWalkingPutsThem)
{
    ThePrologueAroundARespawn(Playthrough::Graphics::Headless);
}

TEST(CheckpointReload, TheCaveTorchesLitBeforeTheCheckpointStillBurnAndTheBackdropsStayPut)
{
    TheCaveAroundARespawn(Playthrough::Graphics::Headless);
}

// The same runs drawn in a window, with a picture before the death and one after the respawn at the
// same camera place (into OREMBA_SCREENSHOTS).
TEST(CheckpointReload, PicturesBeforeTheDeathAndAfterTheRespawn)
{
    if (!std::getenv("OREMBA_SCREENSHOTS"))
        GTEST_SKIP() << "set OREMBA_SCREENSHOTS to an absolute folder to take the pictures";
    ThePrologueAroundARespawn(Playthrough::Graphics::OpenGL);
    TheCaveAroundARespawn(Playthrough::Graphics::OpenGL);
}

} // namespace
