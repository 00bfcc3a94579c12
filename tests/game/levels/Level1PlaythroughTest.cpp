// The night level played as a player plays it: scripted keys and mouse strokes over the test backend
// with the virtual clock, from the first frame to the main menu.
#include "support/Playthrough.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/app/MenuSystem.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/PlatformMessage.h"
#include "engine/window/InputManager.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/frontend/MenuManager.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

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
                std::printf("   %.2f %.2f v %.2f %.2f air %d\n", play.Position().x, play.Position().y, play.Velocity().x, play.Velocity().y, play.Player()->Motion().inAir);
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
        play.RunUntil([&] { return play.Player()->Motion().inAir; }, 10);
        play.RunUntil([&] {
            if (std::getenv("TRACE"))
                std::printf("   j %.2f %.2f v %.2f %.2f air %d dead %d dying %d\n", play.Position().x, play.Position().y, play.Velocity().x, play.Velocity().y, play.Player()->Motion().inAir, play.Player()->Dead(), play.Player()->Dying());
            return !play.Player()->Motion().inAir; }, 180);
        play.Release(Playthrough::Right);
        play.Frames(1);
        return reached;
    }
    /// Stands still until the character rests on the ground.
    void Settle(int frames = 20)
    {
        play.Frames(frames);
        play.RunUntil([&] { return !play.Player()->Motion().inAir && std::abs(play.Velocity().y) < 0.05f; }, 240);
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
    bool BounceUp(float ledgeTop, int jumpFrames, float* top = nullptr)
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
                if (top)
                    *top = std::max(*top, play.Position().y);
                return !play.Player()->Motion().inAir && play.Position().y > ledgeTop;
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
    /// A progress line, and a picture of the section when pictures are being taken.
    void Report(const char* what) const
    {
        std::string file = "level1_" + std::to_string(play.FrameCount()) + "_" + what;
        for (char& c : file)
            if (c == ' ')
                c = '_';
        play.Screenshot(file);
        std::printf("%-24s frame %5d at (%7.2f, %5.2f) feathers %d strokes %zu scene %s\n", what, play.FrameCount(),
                    play.Position().x, play.Position().y, play.Feathers(), play.StrokeCount(),
                    play.ScenePath().c_str());
    }

    Playthrough& play;
};

/// The whole level as a player plays it, from the first frame to the main menu. With `deaths`, as a
/// player new to it plays it: a restart with Ctrl+R at the start, a fall into the chasm with the chain
/// brush in hand (back at the checkpoint before it), and on again to the end.
void PlayTheLevel(Playthrough& play, bool deaths = false)
{
    Player p(play);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 1500));
    EXPECT_EQ(play.Feathers(), 0);
    int turns = 1;      // scene turns so far: the level, and one more for every respawn
    size_t dropped = 0; // strokes drawn before the checkpoint of a respawn, not brought back with it
    if (deaths)
    {
        play.Press(Playthrough::Control);
        play.Press(Engine::Key::Letter('R'));
        play.Frames(1);
        play.Release(Engine::Key::Letter('R'));
        play.Release(Playthrough::Control);
        ASSERT_TRUE(play.RunUntil([&] { return play.SceneTurns() == 2; }, 10)) << "Ctrl+R restarts the level";
        EXPECT_EQ(play.SceneHistory().back().path, LevelPath) << "from its own file: no checkpoint yet";
        ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 600));
        turns = 2;
    }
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
    if (deaths)
    {
        ASSERT_EQ(p.BrushKind(), 1) << "the chain brush in hand";
        // Down into the chasm, onto the spikes at its bottom.
        play.PlayerBody()->SetTransform(b2Vec2(-48.4f, -5.0f), 0.0f);
        ASSERT_TRUE(play.RunUntil([&] { return play.SceneTurns() == turns + 1; }, 600))
            << "the spikes, at " << play.Position().x << ", " << play.Position().y;
        ++turns;
        EXPECT_EQ(play.SceneHistory().back().path, CheckpointPath);
        ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 600));
        EXPECT_NEAR(play.Position().x, -52.5f, 1.0f) << "back at the checkpoint before the chasm";
        EXPECT_EQ(p.BrushKind(), 1) << "still holding the chain brush it died with";
        EXPECT_TRUE(p.Manager()->HasBrush(1));
        EXPECT_EQ(play.Feathers(), 1);
        EXPECT_EQ(play.StrokeCount(), 0u) << "the line and the chain were drawn before the checkpoint";
        dropped = 2;
        ASSERT_TRUE(p.RunTo(-50.6f));
    }
    p.Settle(60);
    play.Stroke({{-49.8f, -0.05f}, {-48.4f, -0.65f}, {-47.0f, -1.25f}});
    play.Frames(30);
    ASSERT_TRUE(p.RunTo(-45.4f));
    p.Report("chasm crossed");
    ASSERT_GT(play.Position().y, -1.0f);
    p.JumpFrom(-45.4f);
    ASSERT_GT(play.Position().y, 0.2f);
    ASSERT_EQ(play.SceneTurns(), turns) << "the character died on the way";

    // Spikes to hop over, then the lift over the fire trench: wait for it at the near bank.
    p.JumpFrom(-41.2f, 6);
    p.Report("spikes passed");
    ASSERT_EQ(play.SceneTurns(), turns);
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
    ASSERT_EQ(play.SceneTurns(), turns);

    // The rock trap: crossing the groove lets the boulder go; it drops into the groove behind.
    p.JumpFrom(-22.6f, 6);
    ASSERT_TRUE(p.RunTo(-18.0f));
    b2Body* rock = p.BodyOf("Space_1/Rock_1");
    ASSERT_NE(rock, nullptr);
    ASSERT_TRUE(play.RunUntil([&] { return rock->GetPosition().y < 0.0f && rock->GetLinearVelocity().Length() < 0.05f; }, 300));
    p.Report("rock fell behind");
    ASSERT_EQ(play.SceneTurns(), turns);

    // The fall ledge: it drops with its trap block as soon as the character stands on it.
    p.JumpFrom(-17.3f, 8);
    p.Report("on the fall ledge");
    p.JumpFrom(play.Position().x);
    p.Report("pit crossed");
    ASSERT_TRUE(p.RunTo(-8.0f));
    ASSERT_EQ(play.SceneTurns(), turns);
    ASSERT_TRUE(play.RunUntil([&] { return play.Feathers() == 2 && !play.Scripted(); }, 300));
    p.Report("bouncy picked up");

    // The bouncy practice: a line on the ground before the low ledge, jumped on from beside it; the
    // bounce is steered onto the ledge.
    p.Settle();
    p.NextBrush();
    ASSERT_EQ(p.BrushKind(), 2);
    p.Bouncy({{-7.4f, 0.5f}, {-6.6f, 0.4f}, {-5.8f, 0.5f}});
    play.Frames(30);
    ASSERT_EQ(play.StrokeCount(), 4u - dropped);
    p.Report("bouncy line drawn");
    ASSERT_TRUE(p.RunTo(-9.0f));
    p.Settle(10);
    float top = play.Position().y;
    ASSERT_TRUE(p.BounceUp(2.0f, 6, &top));
    p.Report("low ledge");
    // The character's own jump tops out 1.74 above where it stood (0.44): the line throws it higher.
    EXPECT_GT(top, 0.44f + 1.74f + 0.2f) << "the bounce";

    // The high ledge, the same way from the low one.
    ASSERT_TRUE(p.RunTo(-0.2f));
    p.Settle();
    p.Bouncy({{0.5f, 2.5f}, {1.3f, 2.4f}, {2.1f, 2.5f}});
    play.Frames(30);
    ASSERT_EQ(play.StrokeCount(), 5u - dropped);
    ASSERT_TRUE(p.RunTo(-1.1f));
    p.Settle(10);
    ASSERT_TRUE(p.BounceUp(4.0f, 6));
    p.Report("high ledge");

    // The strokes stay behind: crossing the cleaner line erases every one of them.
    ASSERT_TRUE(p.RunTo(11.5f));
    play.Frames(2);
    EXPECT_EQ(play.StrokeCount(), 0u);

    // The crate puzzle: no drawing over the wall, so a crate is pushed against it and climbed.
    ASSERT_TRUE(p.RunTo(21.6f, 900));
    p.Report("crates pushed");
    p.Settle();
    ASSERT_TRUE(p.RunTo(21.0f));
    p.Settle();
    p.JumpFrom(21.2f, 30);
    p.Report("on the crate");
    p.JumpFrom(play.Position().x, 30);
    p.Report("over the wall");
    ASSERT_GT(play.Position().x, 25.0f);
    ASSERT_TRUE(p.RunTo(28.5f));
    EXPECT_EQ(play.Feathers(), 3) << "the feather past the wall";
    play.Frames(60);
    const b2Body* taken = p.BodyOf("Space_1/FeatherPower_1");
    EXPECT_TRUE(!taken || taken->GetPosition().y < 4.0f) << "a taken feather drops out of sight";

    // Down the steps, over the last spikes, to the end: the ending walk, then the menu.
    p.JumpFrom(45.8f, 20);
    p.Report("last spikes");
    ASSERT_EQ(play.SceneTurns(), turns);
    const bool ended = play.HoldUntil(Playthrough::Right, [&] { return play.LevelEnding(); }, 900);
    p.Report("end zone");
    ASSERT_TRUE(ended);
    ASSERT_TRUE(play.RunUntil([&] { return play.ScenePath() == MenuPath; }, 900));
    EXPECT_EQ(play.SceneTurns(), turns + 1) << "no other death on the way";
    EXPECT_EQ(play.SceneHistory().back().path, MenuPath);
    EXPECT_NE(play.Log().find("Finished ./data/Scenes/Level1.xml"), std::string::npos)
        << "the finish counts for the level";
    EXPECT_TRUE(play.Menu().progress.IsUnlocked(1) && play.Menu().progress.IsUnlocked(2))
        << "Level 2 is open";
}

// Played through a recording device: the level's music and fire, the rock, and the character's sounds
// for what the run does (jumps and landings, a line, a chain, a bouncy line and the bounce off it, the
// pick-ups, the checkpoints) are all started.
TEST(Level1Playthrough, FromTheStartToTheMenuWithEveryBrushAndEveryFeather)
{
    auto owned = std::make_unique<Testing::RecordingDevice>();
    const Testing::RecordingDevice* device = owned.get();
    Engine::AudioDevice::Install(std::move(owned));
    {
        Playthrough play(LevelPath);
        PlayTheLevel(play);
    }
    std::map<std::string, int> heard;
    for (const Testing::RecordingDevice::PlayCall& call : device->plays)
        ++heard[call.path.substr(call.path.rfind('/') + 1)];
    for (const char* sound : {"music_night.mp3", "level1_fire.mp3", "level1_rock_fall.mp3", "jump.mp3", "land.mp3",
                              "stroke_draw.mp3", "level1_chain.mp3", "level1_pickup.mp3", "checkpoint.mp3"})
        EXPECT_GT(heard[sound], 0) << sound;
    EXPECT_GE(heard["level1_bounce.mp3"], 2) << "the bouncy line drawn, and the bounce off it";
    EXPECT_EQ(heard["die.mp3"], 0) << "the run never dies";
    Engine::AudioDevice::Install(nullptr);
}

// The same run drawn in a window, a picture saved at every section (into OREMBA_SCREENSHOTS). Drawing
// every frame with a software renderer is slow, so it runs only when pictures are asked for.
TEST(Level1Playthrough, PicturesOfEverySection)
{
    if (!std::getenv("OREMBA_SCREENSHOTS"))
        GTEST_SKIP() << "set OREMBA_SCREENSHOTS to an absolute folder to take the pictures";
    Playthrough play(LevelPath, Playthrough::Graphics::OpenGL);
    PlayTheLevel(play);
}

// A restart and a death on the way: the finish still counts for Level 1, and the character comes back
// from the chasm with the brush it held.
TEST(Level1Playthrough, ARestartAndAFallIntoTheChasmOnTheWayAndTheFinishStillCounts)
{
    Playthrough play(LevelPath);
    PlayTheLevel(play, true);
}

// The ending walked with the run key still held, as a player holds it: the title's character does not
// run off its ledge when the menu comes, and the keys do not move it there.
TEST(Level1Playthrough, TheTitleCharacterStaysOnItsLedgeAfterTheEnding)
{
    Playthrough play(LevelPath);
    PlayTheLevel(play);
    ASSERT_EQ(play.ScenePath(), MenuPath);
    ASSERT_NE(play.PlayerObject(), nullptr) << "the title has its character";
    play.Press(Playthrough::Right);
    play.Frames(180);
    const Vec2 ledge = play.Position();
    play.Press(Playthrough::Jump);
    play.Frames(20);
    play.Release(Playthrough::Jump);
    play.Frames(160);
    play.Release(Playthrough::Right);
    play.Press(Playthrough::Left);
    play.Frames(120);
    play.Release(Playthrough::Left);
    EXPECT_NEAR(play.Position().x, ledge.x, 0.05f) << "on its ledge";
    EXPECT_NEAR(play.Position().y, ledge.y, 0.05f);
    EXPECT_NEAR(ledge.x, 4.2f, 0.1f) << "where the title puts it";
    EXPECT_GT(ledge.y, -2.0f);
}

// Each hazard in turn kills; the respawn brings the character back at the last checkpoint it touched,
// in the scene as that checkpoint saved it.
TEST(Level1Playthrough, EveryHazardKillsAndTheRespawnIsAtTheLastCheckpoint)
{
    Playthrough play(LevelPath);
    Player p(play);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 1500));
    const auto respawned = [&](int turns) {
        return play.RunUntil([&] { return play.SceneTurns() == turns && !play.Scripted(); }, 900);
    };

    // Falling into the practice ditch costs nothing: the step leads back out.
    ASSERT_TRUE(p.RunTo(-66.5f));
    ASSERT_TRUE(play.RunUntil([&] { return play.Feathers() == 1 && !play.Scripted(); }, 300));
    ASSERT_TRUE(p.RunTo(-61.0f));
    play.Frames(60);
    EXPECT_LT(play.Position().y, -1.0f);
    p.JumpFrom(play.Position().x - 0.5f);
    play.Press(Playthrough::Left);
    play.Press(Playthrough::Jump);
    play.Frames(40);
    play.Release(Playthrough::Jump);
    play.Frames(20);
    play.Release(Playthrough::Left);
    play.Frames(30);
    EXPECT_GT(play.Position().y, -2.0f) << "the step out of the ditch";
    EXPECT_EQ(play.SceneTurns(), 1);

    // Before any checkpoint a death reloads the level file itself.
    Engine::GameObject* spikes = play.Find("Space_1/Spikes_1");
    ASSERT_NE(spikes, nullptr);
    b2Body* body = play.PlayerBody();
    body->SetTransform(b2Vec2(-39.5f, 1.2f), 0.0f);
    ASSERT_TRUE(respawned(2));
    EXPECT_EQ(play.SceneHistory().back().path, LevelPath);
    EXPECT_NEAR(play.Position().x, -74.0f, 0.3f);

    // The chasm's checkpoint, then the spikes: back at the checkpoint, from the checkpoint file.
    p.Report("reloaded");
    body = play.PlayerBody();
    body->SetTransform(b2Vec2(-44.0f, 0.5f), 0.0f);
    play.Frames(30);
    ASSERT_TRUE(play.HoldUntil(Playthrough::Right, [&] { return play.SceneTurns() == 3; }, 300));
    ASSERT_TRUE(respawned(3));
    EXPECT_EQ(play.SceneHistory().back().path, CheckpointPath);
    // At the checkpoint, a run-up short of the spikes (which start at -40.25).
    const float spikeRespawn = play.Position().x;
    EXPECT_NEAR(spikeRespawn, -43.6f, 0.9f);
    p.Report("spikes");

    // The fire, from past the spikes: the death pose, then the fall below catches the character and it
    // comes back.
    play.PlayerBody()->SetTransform(b2Vec2(-37.5f, 0.5f), 0.0f);
    ASSERT_TRUE(play.RunUntil([&] { return p.BodyOf("Space_1/Lift_1")->GetPosition().x > -30.0f; }, 600));
    ASSERT_TRUE(play.HoldUntil(Playthrough::Right, [&] { return play.Player()->Dying() || play.SceneTurns() == 4; }, 300));
    ASSERT_TRUE(respawned(4)) << "at " << play.Position().x << ", " << play.Position().y;
    EXPECT_EQ(play.SceneHistory().back().path, CheckpointPath);
    EXPECT_NEAR(play.Position().x, spikeRespawn, 0.3f);
    p.Report("fire");

    // The rock's checkpoint, then the groove walked into instead of hopped: the rock is let go over the
    // character, which cannot climb out before it lands, and dies by it. The respawn read the level
    // again, so the lift has set out from its first bank: the character is put on it at the far one.
    ASSERT_TRUE(play.RunUntil([&] { return p.BodyOf("Space_1/Lift_1")->GetPosition().x > -29.2f; }, 600));
    play.PlayerBody()->SetTransform(b2Vec2(-28.2f, 0.5f), 0.0f);
    play.Frames(20);
    ASSERT_TRUE(p.RunTo(-27.0f));
    const float savedAt = play.Position().x;
    p.Settle();
    b2Body* rock = p.BodyOf("Space_1/Rock_1");
    ASSERT_NE(rock, nullptr);
    const float hanging = rock->GetPosition().y;
    Engine::GameObject* trigger = play.Find("Space_1/RockTrigger");
    auto* rockSound = trigger ? trigger->GetComponent<Engine::SoundEmitter>() : nullptr;
    ASSERT_NE(rockSound, nullptr);
    const auto sounding = [&] { return rockSound->channel.IsPlaying() && !rockSound->channel.IsPaused(); };
    EXPECT_FALSE(sounding()) << "silent while the rock hangs";
    bool heard = false;
    ASSERT_TRUE(p.RunTo(-21.4f));
    play.Release(Playthrough::Right);
    float rockAtDeath = hanging;
    float fallSpeed = 0.0f;
    Vec2 caught = play.Position();
    const bool crushed = play.RunUntil([&] {
        fallSpeed = std::max(fallSpeed, -rock->GetLinearVelocity().y);
        heard = heard || sounding();
        rockAtDeath = rock->GetPosition().y;
        caught = play.Position();
        return play.Player()->Dead() || play.SceneTurns() == 5; }, 300);
    ASSERT_TRUE(crushed) << "the rock let the character live";
    EXPECT_LT(caught.y, 0.0f) << "caught in the groove";
    EXPECT_LT(rockAtDeath, 1.5f) << "the rock came down onto the character";
    EXPECT_GT(fallSpeed, 8.0f) << "it fell, it was not pushed";
    EXPECT_TRUE(heard) << "the rock's sound as it is let go";
    // Back at the rock's checkpoint, saved before the groove was reached: the rock hangs again.
    const auto backBeforeTheGroove = [&](int turns, const char* what) -> b2Body* {
        EXPECT_TRUE(respawned(turns)) << what << " at " << play.Position().x << ", " << play.Position().y;
        EXPECT_EQ(play.SceneHistory().back().path, CheckpointPath) << what;
        EXPECT_NEAR(play.Position().x, savedAt, 0.6f) << what;
        p.Report(what);
        b2Body* again = p.BodyOf("Space_1/Rock_1");
        EXPECT_NE(again, nullptr) << what;
        if (again)
        {
            EXPECT_NEAR(again->GetPosition().y, hanging, 0.05f) << what;
            EXPECT_NEAR(again->GetLinearVelocity().y, 0.0f, 0.05f) << what;
        }
        return again;
    };
    rock = backBeforeTheGroove(5, "rock");
    ASSERT_NE(rock, nullptr);
    // The third reload of the level, each saved with the lift somewhere on its way: the lift still
    // shuttles between the fire's banks.
    b2Body* lift = p.BodyOf("Space_1/Lift_1");
    ASSERT_NE(lift, nullptr);
    float liftFrom = lift->GetPosition().x;
    float liftTo = liftFrom;
    for (int i = 0; i < 400; ++i)
    {
        play.Frames(1);
        liftFrom = std::min(liftFrom, lift->GetPosition().x);
        liftTo = std::max(liftTo, lift->GetPosition().x);
    }
    EXPECT_NEAR(liftFrom, -34.0f, 0.1f);
    EXPECT_NEAR(liftTo, -29.0f, 0.1f);

    // Hopped at a run, the groove lets the rock fall behind; standing still on the fall ledge rides it
    // down into the pit.
    // From a standing start at the checkpoint the run is quicker at the groove than after the lift: the
    // hop goes a little earlier, to land on the bank before the fall ledge.
    p.JumpFrom(-23.0f, 6);
    ASSERT_LT(play.Position().x, -17.2f) << "landed on the bank";
    ASSERT_TRUE(p.RunTo(-18.0f));
    ASSERT_EQ(play.SceneTurns(), 5) << "the hop outran the rock";
    ASSERT_TRUE(play.RunUntil([&] { return rock->GetPosition().y < 0.0f; }, 300)) << "the rock fell";
    p.JumpFrom(-17.3f, 8);
    backBeforeTheGroove(6, "fall ledge");
    // Saved with the ledge in its place: it waits again over the pit.
    b2Body* ledge = p.BodyOf("Space_1/FallLedge");
    ASSERT_NE(ledge, nullptr);
    EXPECT_NEAR(ledge->GetPosition().y, -0.2f, 0.05f);
    EXPECT_EQ(ledge->GetType(), b2_staticBody);
}

// The crate puzzle's reset pad: crates pushed out of place come back where the level put them.
TEST(Level1Playthrough, ThePuzzleResetPadBringsTheCratesBack)
{
    Playthrough play(LevelPath);
    Player p(play);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 1500));
    play.PlayerBody()->SetTransform(b2Vec2(12.0f, 4.6f), 0.0f);
    play.Frames(30);
    b2Body* crate = p.BodyOf("Space_1/PuzzleCrate_1");
    ASSERT_NE(crate, nullptr);
    const float home = crate->GetPosition().x;
    p.RunTo(20.0f, 400);
    p.Report("pushed");
    crate = p.BodyOf("Space_1/PuzzleCrate_1");
    ASSERT_NE(crate, nullptr);
    EXPECT_GT(crate->GetPosition().x, home + 1.0f) << "pushed";
    // Walking back onto the pad: it sets the character down past itself and recreates the set.
    const bool reset = play.HoldUntil(Playthrough::Left, [&] {
        b2Body* c = p.BodyOf("Space_1/PuzzleCrate_1");
        return c && std::abs(c->GetPosition().x - home) < 0.1f;
    }, 600);
    EXPECT_TRUE(reset);
    play.Frames(2);
    crate = p.BodyOf("Space_1/PuzzleCrate_1");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->GetPosition().x, home, 0.1f) << "back from the set file";
    EXPECT_NEAR(play.Position().x, 16.2f, 1.0f) << "the pad sets the character down past itself";
}

// The puzzle's crates and wall stand inside its no-draw zone: the zone is drawn behind them, or the
// player would see an empty dark panel where the crates are to be pushed.
TEST(Level1Playthrough, TheNoDrawZoneIsDrawnBehindThePuzzleItHolds)
{
    Playthrough play(LevelPath);
    Engine::GameObject* zone = play.Find("Space_1/NoDraw_Puzzle");
    ASSERT_NE(zone, nullptr);
    const auto* panel = zone->GetComponent<Engine::Sprite>(true);
    ASSERT_NE(panel, nullptr);
    for (const char* inside : {"Space_1/PuzzleCrate_1", "Space_1/PuzzleCrate_2", "Space_1/Puzzle_Wall"})
    {
        Engine::GameObject* object = play.Find(inside);
        ASSERT_NE(object, nullptr) << inside;
        const auto* sprite = object->GetComponent<Engine::Sprite>();
        ASSERT_NE(sprite, nullptr) << inside;
        EXPECT_GT(sprite->Z_Order, panel->Z_Order) << inside;
    }
}

// Strokes left behind: 200 rigid lines dropped at the start; every frame still runs at the fixed step
// and the frame statistics count every frame. Drawn in a window: with the pile in view its lines are
// drawn, and once the character is far away not one of them costs a draw any more.
TEST(Level1Playthrough, TwoHundredStrokesLeftBehind)
{
    Playthrough play(LevelPath, Playthrough::Graphics::OpenGL);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted(); }, 1500));
    for (int i = 0; i < 200; ++i)
    {
        const float x = -76.5f + 0.35f * static_cast<float>(i % 20);
        const float y = 1.2f + 0.5f * static_cast<float>(i / 20);
        play.Stroke({{x, y}, {x + 0.3f, y + 0.05f}}, 0.15f);
    }
    EXPECT_EQ(play.StrokeCount(), 200u);
    const int before = play.FrameCount();
    play.Frames(120);
    EXPECT_EQ(play.FrameCount(), before + 120);
    EXPECT_EQ(play.StrokeCount(), 200u) << "nothing in the start area erases strokes";
    EXPECT_NE(play.Log().find("Frame stats: frames="), std::string::npos);

    const auto leftOut = [] { return Engine::GraphicsManager::Instance()->UnseenLeftOut(); };
    EXPECT_LT(leftOut(), 20u) << "the pile in view is drawn";
    // At the crates, far to the right, the camera follows and the pile lies out of view.
    play.PlayerBody()->SetTransform(b2Vec2(12.0f, 4.6f), 0.0f);
    EXPECT_TRUE(play.RunUntil([&] { return leftOut() >= 200u; }, 600))
        << leftOut() << " of the strokes left out with the camera at x " << play.CameraCentre().x;
    EXPECT_EQ(play.StrokeCount(), 200u);
}

} // namespace
