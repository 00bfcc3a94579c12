// The character's action sounds, heard through a recording device while the Prologue is played with
// scripted input: each thing the player does is one sound, once, and standing about is silent.
#include "game/player/PlayerSounds.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AudioDevice.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/player/PlayerController.h"
#include "support/Playthrough.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <map>
#include <memory>

namespace Testing
{
namespace
{

constexpr const char* Prologue = "./data/Scenes/Prologue.xml";

class PlayerSoundsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        auto owned = std::make_unique<RecordingDevice>();
        device = owned.get();
        AudioDevice::Install(std::move(owned));
        play = std::make_unique<Playthrough>(Prologue);
        ASSERT_TRUE(play->RunUntil([&] { return !play->Scripted() && !play->LevelEnding(); }, 1500));
        // Onto the flat ground between the first gap and the trench, standing.
        Teleport(-27.5f, 0.6f);
        play->Frames(60);
    }
    /// Puts the character's body there, awake (a body at rest sleeps and would touch nothing).
    void Teleport(float x, float y) const
    {
        play->PlayerBody()->SetTransform(b2Vec2(x, y), 0.0f);
        play->PlayerBody()->SetAwake(true);
    }
    void TearDown() override
    {
        play.reset();
        AudioDevice::Install(nullptr);
    }

    /// How often each of the character's sounds was started, by file name.
    std::map<std::string, int> Heard() const
    {
        std::map<std::string, int> heard;
        const Game::PlayerSounds* sounds = play->PlayerObject()->GetComponent<Game::PlayerSounds>();
        for (const RecordingDevice::PlayCall& call : device->plays)
            if (std::find(sounds->sounds.begin(), sounds->sounds.end(), call.path) != sounds->sounds.end())
                ++heard[call.path.substr(call.path.rfind('/') + 1)];
        return heard;
    }
    /// The sounds started by `action`.
    std::map<std::string, int> During(const std::function<void()>& action)
    {
        const std::map<std::string, int> before = Heard();
        action();
        std::map<std::string, int> after = Heard();
        for (const auto& [name, count] : before)
            if ((after[name] -= count) == 0)
                after.erase(name);
        return after;
    }
    Game::BrushManager* Brushes() const
    {
        return play->PlayerObject()->GetComponent<Game::BrushManager>();
    }

    RecordingDevice* device = nullptr;
    std::unique_ptr<Playthrough> play;
};

using Sounds = std::map<std::string, int>;

TEST_F(PlayerSoundsTest, EachActionIsHeardOnceAndStandingStillIsSilent)
{
    EXPECT_EQ(Heard().count("die.mp3"), 0u) << "the drop cutscene forms the character through the death pose";
    EXPECT_EQ(During([&] { play->Frames(120); }), Sounds{}) << "standing, after the scene's start";

    EXPECT_EQ(During([&] {
                  play->Hold(Playthrough::Jump, 20);
                  play->Frames(90);
              }),
              (Sounds{{"jump.mp3", 1}, {"land.mp3", 1}}));

    const Engine::Vec2 at = play->Position();
    EXPECT_EQ(During([&] { play->Stroke({{at.x + 1.0f, at.y + 1.6f}, {at.x + 3.0f, at.y + 1.6f}}); }),
              (Sounds{{"stroke_draw.mp3", 1}}));
    ASSERT_EQ(play->StrokeCount(), 1u);
    EXPECT_EQ(During([&] {
                  play->Frames(90); // the line falls and settles: nothing of the character's
                  const b2Body* body = Brushes()->strokes.front()->GetComponent<Engine::Rigidbody>()->body;
                  const b2Vec2 line = body->GetFixtureList()->GetAABB(0).GetCenter();
                  play->MoveMouse({line.x, line.y});
                  play->Frames(1);
                  play->PressButton(Playthrough::RightButton);
                  play->Frames(3);
                  play->ReleaseButton(Playthrough::RightButton);
                  play->Frames(2);
              }),
              (Sounds{{"erase.mp3", 1}}));
    EXPECT_EQ(play->StrokeCount(), 0u);

    // A brush picked up (with its feather): one pick-up sound; its strokes have their own sound.
    EXPECT_EQ(During([&] {
                  Brushes()->AddBrush(Game::ChainKind);
                  play->Frames(2);
              }),
              (Sounds{{"level1_pickup.mp3", 1}}));
    const auto chain = std::find_if(Brushes()->brushes.begin(), Brushes()->brushes.end(),
                                    [](const auto& brush) { return brush->kind == Game::ChainKind; });
    ASSERT_NE(chain, Brushes()->brushes.end());
    Brushes()->currentBrush = static_cast<int>(chain - Brushes()->brushes.begin());
    EXPECT_EQ(During([&] { play->Stroke({{at.x + 1.0f, at.y + 2.5f}, {at.x + 3.5f, at.y + 2.5f}}); }),
              (Sounds{{"level1_chain.mp3", 1}}));

    // The checkpoint before the pit, then the pit: a chime, then the fall's sound; the respawn at the
    // checkpoint is quiet.
    EXPECT_EQ(During([&] {
                  Teleport(-15.2f, 1.0f);
                  play->Frames(30);
              }),
              (Sounds{{"checkpoint.mp3", 1}}));
    EXPECT_EQ(During([&] {
                  Teleport(-10.25f, -5.5f);
                  ASSERT_TRUE(play->RunUntil([&] { return play->SceneTurns() == 2; }, 120));
                  play->Frames(120);
              }),
              (Sounds{{"die.mp3", 1}}));
    EXPECT_EQ(play->SceneHistory().back().path, Game::PlayerController::CheckpointScene);
}

} // namespace
} // namespace Testing
