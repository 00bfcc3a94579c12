/*
 * Drives spikes, fire and falling rocks through small scenes built as XML and checks what they do
 * to the player, to drawn strokes and to plain crates. Each test loads a scene and then advances
 * it with Run, which moves the clock and runs whole frames, or with bare physics updates, which
 * leave out the logic updates. The second way lets a test look between a touch and its effect.
 * Results are read straight from component state such as pinned, burning, touched and triggered.
 */
#include "LevelFixture.h"

#include "engine/objects/Factory.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/platform/test/TestPlatform.h"
#include "game/drawing/BrushManager.h"
#include "game/level/FallingRocks.h"
#include "game/level/Fire.h"
#include "game/level/Spike.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

using namespace Engine;
using namespace Game;

namespace Testing
{
namespace
{
using namespace LevelXml;

class HazardsTest : public LevelTest
{
  protected:
    // The path is fixed, so a test that uses Controller or Brushes must name its space Space_1 and
    // put a Player in it.
    PlayerController* Controller() const { return Get<PlayerController>("Space_1/Player"); }
    BrushManager* Brushes() const { return Get<BrushManager>("Space_1/Player"); }
    // Dereferences the Rigidbody unchecked: the path must name an object that has one, and the
    // scene must already be loaded.
    b2Body* B(const std::string& path) const { return BodyOf(path)->body; }
    /// Makes the crate a drawn stroke: not saved, listed by the brush manager.
    void MakeStroke(const std::string& path)
    {
        Find(path)->saveEnabled = false;
        // The list belongs to the player's BrushManager, so a scene with strokes needs a Player
        // even when the character takes no part in the test.
        Brushes()->strokes.Add(Find(path));
    }
    /// Advances frames and the virtual clock together.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The clock moves before the frame, so updates in that frame already see the new time.
            // Thirty frames make half a second; bare physics updates leave this clock where it is.
            Platform().Advance(1.0 / 60.0);
            Frames(1);
        }
    }
};

std::string SpikeXml(float delay)
{
    return "<Game::Spike>" + Value("DelayTime_InSeconds", delay) + "</Game::Spike>";
}

TEST_F(HazardsTest, ASpikeKillsThroughTheSolidBoxOrTheFootSensorAlone)
{
    const struct
    {
        const char* what;
        // Centre and full height. The player stands at 0.5 with its feet at 0 and its foot sensor
        // down to -0.05. The strip covers -0.06 to -0.03, so it overlaps the sensor by 0.02 and
        // stays clear of the solid box.
        float y, height;
    } cases[] = {
        {"a spike as tall as the character", 0.5f, 2.0f},
        // A thin strip sunk in the ground: only the foot sensor (reaching 0.05 below the feet) meets it.
        {"a spike only the foot sensor reaches", -0.045f, 0.03f},
    };
    for (const auto& c : cases)
    {
        // The file name differs per case because a scene reads only a path other than its current
        // one; a shared name would leave the first case loaded.
        LoadScene(Scene(Space("Space_1",
                              Ground() + Player(0, 0.5f) +
                                  Object("Spike", Transform(0, c.y) + Body(true) +
                                                      Boxes(BoxEntry(0, 0, 0.2f, c.height)) + SpikeXml(1)))),
                  std::string(c.what) + ".xml");
        ASSERT_NE(Controller()->FootSensor(), nullptr);
        bool seenDead = false;
        // Reads the flag after each step and stops at the first hit, so the test does not depend
        // on the flag staying set.
        for (int i = 0; i < 3 && !seenDead; ++i)
        {
            PhysicsManager::Instance()->Update();
            seenDead = Controller()->Dead();
        }
        EXPECT_TRUE(seenDead) << c.what;
        EXPECT_FALSE(Controller()->Dying())
            << c.what << ": a spike death respawns at once, without the death animation";
    }
}

TEST_F(HazardsTest, AStrokeRestingOnASpikeTurnsKinematicAfterTheDelayAndMovesWithIt)
{
    // The spike's top is at 1 and the stroke's underside starts at 2, so contact comes some frames
    // into the first run. The player waits at x = -10, well away from the spike, and is there for
    // its BrushManager.
    LoadScene(Scene(Space("Space_1", Player(-10, 0.5f) + Ground() +
                                         Object("Spike", Transform(0, 0.5f) + Body(true) +
                                                             Boxes(BoxEntry(0, 0, 2, 1)) + SpikeXml(0.5f)) +
                                         Crate("Stroke", 0, 2.5f))));
    MakeStroke("Space_1/Stroke");
    Run(30);
    Spike* spike = Get<Spike>("Space_1/Spike");
    ASSERT_FALSE(spike->pinned.empty()) << "the falling stroke was impaled";
    EXPECT_EQ(B("Space_1/Stroke")->GetType(), b2_dynamicBody) << "not yet: the delay is half a second";
    // The stroke was pinned by frame 30 at the latest, so 30 more frames complete the 0.5 second
    // delay whenever contact happened.
    Run(30);
    EXPECT_EQ(B("Space_1/Stroke")->GetType(), b2_kinematicBody);
    // The spike starts moving: what is impaled on it moves with it.
    B("Space_1/Spike")->SetType(b2_kinematicBody);
    // Box2D ignores a velocity set on a static body, so the change to kinematic has to come first.
    B("Space_1/Spike")->SetLinearVelocity({1.0f, 0.0f});
    const float before = B("Space_1/Stroke")->GetPosition().x;
    Run(60);
    // Sixty frames at 1 unit per second should carry the stroke 1 unit; the tolerance allows about
    // three frames of lag.
    EXPECT_NEAR(B("Space_1/Stroke")->GetPosition().x - before, 1.0f, 0.05f);
    EXPECT_NEAR(B("Space_1/Stroke")->GetLinearVelocity().x, 1.0f, 1e-5f);
}

TEST_F(HazardsTest, AnImpaledBodyThatIsDestroyedIsDroppedAndNeverTouched)
{
    // The 5 second delay is far longer than the 23 frames run here, so the list can't empty
    // because the delay ran out. The rock starts 0.1 above the spike and lands early.
    LoadScene(Scene(Space("Space_1", Player(-10, 0.5f) + Ground() +
                                         Object("Spike", Transform(0, 0.5f) + Body(true) +
                                                             Boxes(BoxEntry(0, 0, 2, 1)) + SpikeXml(5)) +
                                         Crate("Rock", 0, 1.6f))));
    Run(20);
    Spike* spike = Get<Spike>("Space_1/Spike");
    ASSERT_FALSE(spike->pinned.empty());
    Find("Space_1/Rock")->Destroy();
    Run(3);
    EXPECT_TRUE(spike->pinned.empty());
}

TEST_F(HazardsTest, TwoStrokesTouchingTheFireInOneFrameBurnAtTheNextUpdateAndThePlayerDies)
{
    // The fire covers x from -4 to 4 and y from 1 to 3. All three crates start with their
    // undersides at 3, level with its top, so they enter together. The player's feet start at 5,
    // which leaves time to check the strokes first.
    LoadScene(Scene(Space("Space_1", Player(0, 5.5f) + Ground() + Zone("Fire", 0, 2, 8, 2, "<Game::Fire/>") +
                                         Crate("StrokeA", -2, 3.5f) + Crate("StrokeB", 2, 3.5f) +
                                         Crate("Plain", 3.5f, 3.5f))));
    MakeStroke("Space_1/StrokeA");
    MakeStroke("Space_1/StrokeB");
    ASSERT_EQ(Brushes()->strokes.size(), 2u);
    Fire* fire = Get<Fire>("Space_1/Fire");
    int frame = 0;
    // Physics alone fills the burning list; a whole frame would also update the fire and could
    // empty it before the count is read. The limit of 120 keeps a missed contact from looping
    // forever.
    while (fire->burning.empty() && frame++ < 120)
        PhysicsManager::Instance()->Update();
    // Plain falls from the same height over the fire's right edge, so a count of two also shows
    // that it was left out.
    ASSERT_EQ(fire->burning.size(), 2u) << "both strokes fall into the fire in the same step";
    fire->Update();
    EXPECT_TRUE(Brushes()->strokes.empty());
    // The update has already taken the strokes off the brush list, but the objects themselves are
    // looked for only after a whole frame has run.
    Run(1);
    EXPECT_EQ(Find("Space_1/StrokeA"), nullptr);
    EXPECT_EQ(Find("Space_1/StrokeB"), nullptr);
    EXPECT_NE(Find("Space_1/Plain"), nullptr) << "an object that is not a stroke does not burn";
    for (int i = 0; i < 120 && !fire->touched; ++i)
        PhysicsManager::Instance()->Update();
    ASSERT_TRUE(fire->touched) << "the character falls into the fire too";
    EXPECT_FALSE(Controller()->Dead()) << "the kill waits for the fire's update";
    fire->Update();
    EXPECT_TRUE(Controller()->Dead());
    EXPECT_TRUE(Controller()->Dying());
}

// Rocks hang from a pin; the release zone names who may trigger it.
std::string RocksScene(const std::string& target, float velocity, bool sensorZone, const std::string& visitor)
{
    const std::string rocks = "<Game::FallingRocks>" + Value("Target", target) + Value("FirstJoint", "Pin") +
                              Value("Velocity", velocity) + "</Game::FallingRocks>";
    // The zone spans x from -1.5 to 1.5 and the rock hangs at x = 5, so the falling rock can't set
    // off its own release. The visitor is dropped in at x = 0.
    return Scene(Space("Space_1", Ground() + Crate("Rock", 5, 8) +
                                      Object("Pin", Transform(5, 8) + "<Engine::RevoluteJoint/>") +
                                      Object("Release", Transform(0, 2) + Body(true) +
                                                            Boxes(BoxEntry(0, 0, 3, 3, sensorZone)) + rocks) +
                                      visitor));
}

TEST_F(HazardsTest, RocksFallOnlyWhenTheirTriggerFires)
{
    // The solid-zone cases without a target drop the same crate 2 units and differ only in
    // Velocity, 2 against 50, so impact speed decides. On the sensor the threshold is again 50,
    // yet the rocks fall, so speed does not decide there.
    const struct
    {
        const char* what;
        std::string target;
        float velocity;
        bool sensorZone;
        std::string visitor;
        bool falls;
    } cases[] = {
        {"the named target on the sensor", "Player", 0, true, Player(0, 5), true},
        {"another object on a Target zone", "Player", 0, true, Crate("Box", 0, 5), false},
        {"the named target on a solid zone", "Player", 0, false, Player(0, 5), false},
        {"no target, faster than Velocity", "", 2, false, Crate("Box", 0, 6), true},
        {"no target, slower than Velocity", "", 50, false, Crate("Box", 0, 6), false},
        {"no target, a nameless object on the sensor", "", 50, true, Crate("", 0, 6), true},
    };
    for (const auto& c : cases)
    {
        LoadScene(RocksScene(c.target, c.velocity, c.sensorZone, c.visitor),
                  std::string("rocks") + c.what + ".xml");
        // Without the joint the rock would drop in every case, and those expecting a fall would
        // pass with no trigger at all.
        ASSERT_NE(Get<RevoluteJoint>("Space_1/Pin")->joint, nullptr) << c.what;
        Run(90);
        const float y = B("Space_1/Rock")->GetPosition().y;
        if (c.falls)
            EXPECT_LT(y, 6.0f) << c.what << ": the rock should have fallen";
        else
            EXPECT_NEAR(y, 8.0f, 0.05f) << c.what << ": the rock should still hang";
    }
}

TEST_F(HazardsTest, RocksWithoutTheirJointNeverTrigger)
{
    // The box does fall into the sensor and Velocity is 0, so the missing joint is what keeps the
    // trigger from firing.
    LoadScene(Scene(Space(
        "Space_1", Ground() + Crate("Box", 0, 5) +
                       Object("Release", Transform(0, 2) + Body(true) + Boxes(BoxEntry(0, 0, 3, 3, true)) +
                                             "<Game::FallingRocks>" + Value("Target", "") +
                                             Value("FirstJoint", "Nowhere") + Value("Velocity", 0.0f) +
                                             "</Game::FallingRocks>"))));
    Run(60);
    EXPECT_FALSE(Get<FallingRocks>("Space_1/Release")->triggered);
    EXPECT_NE(Log().find("no RevoluteJoint on \"Nowhere\""), std::string::npos);
}

TEST_F(HazardsTest, PiecesOutliveAPlayerThatIsDeletedUnderThem)
{
    // A hostile scene might put the character into a reload set: it is then deleted and made again.
    LoadScene(Scene(Space(
        "Space_1",
        Ground() + Player(0, 0.5f) +
            Object("Spike", Transform(-4, 0.5f) + Body(true) + Boxes(BoxEntry(0, 0, 1, 1)) + SpikeXml(0)) +
            Zone("Fire", 4, 1, 2, 2, "<Game::Fire/>") + Zone("Check", 8, 1, 2, 2, "<Game::CheckPoint/>") +
            Zone("Lift", 12, 2, 4, 4, "<Game::InvertedGravity/>") + Crate("A", -4, 3) + Crate("B", 4, 3) +
            Crate("C", 8, 3) + Crate("D", 12, 1))));
    // Destroyed before the first frame, so the crates above or inside each zone make their
    // contacts while no player exists.
    Find("Space_1/Player")->Destroy();
    Run(90);
    EXPECT_EQ(Find("Space_1/Player"), nullptr);
    // Both components must let go of the player once it is deleted, so that later updates can test
    // the member before using it.
    EXPECT_FALSE(Get<Spike>("Space_1/Spike")->player);
    EXPECT_FALSE(Get<Fire>("Space_1/Fire")->player);
}

} // namespace
} // namespace Testing
