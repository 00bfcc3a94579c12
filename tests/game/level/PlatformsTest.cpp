/*
 * Loads small levels of one space and checks how platforms, gravity zones, teleporters and falling
 * blocks treat the bodies that touch them. Most tests run whole frames and then read the Box2D
 * bodies. Where exact numbers or the order of contacts matter, they call a component's Update or
 * contact handlers directly, so no physics step comes between.
 * CollisionEventHandlerComp::fallClock is static and outlives a scene, so the tests about it set
 * it to zero at their start and end.
 */
#include "LevelFixture.h"

#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/window/FrameRateController.h"
#include "game/level/CollisionEventHandlerComp.h"
#include "game/level/FallPlatform.h"
#include "game/level/InvertedGravity.h"
#include "game/level/MovingPlatform.h"
#include "game/level/ReloadSet.h"
#include "game/level/Teleporter.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>
#include <filesystem>

using namespace Engine;
using namespace Game;

namespace Testing
{
namespace
{
using namespace LevelXml;

class PlatformsTest : public LevelTest
{
  protected:
    // Looks the body up afresh on each call. This matters for objects that a teleporter recreates,
    // since a b2Body pointer kept from before would belong to the deleted object.
    b2Body* B(const std::string& path) const
    {
        Rigidbody* r = BodyOf(path);
        return r ? r->body : nullptr;
    }
    PlayerController* Controller() const { return Get<PlayerController>("Space_1/Player"); }
};

// The box is 3 x 0.5 around (x, y), so a ledge at y = 3 has its top at 3.25. Passing another
// component as extra replaces the fall platform, which is how the lifts are made.
std::string Ledge(const std::string& name, float x, float y,
                  const std::string& extra = "<Game::FallPlatform/>")
{
    return Object(name, Transform(x, y) + Body(true) + Boxes(BoxEntry(0, 0, 3, 0.5f)) + extra);
}

TEST_F(PlatformsTest, ThePlayerReleasesAFallPlatformAndTheTrapSharedByTwoPlatforms)
{
    // The player's feet start at y = 4.0, 0.75 above the right ledge, and have to land within the
    // 30 frames. Nothing touches the left ledge or the trap, so a change in the trap can only come
    // through the right platform.
    LoadScene(Scene(
        Space("Space_1", Ground() + Ledge("Left", -4, 3) + Ledge("Right", 4, 3) +
                             Object("Trap0", Transform(0, 6) + Body(true) + Boxes(BoxEntry(0, 0, 1, 1))) +
                             Player(4, 4.5f))));
    Frames(30);
    EXPECT_EQ(B("Space_1/Right")->GetType(), b2_dynamicBody) << "the platform the player landed on falls";
    EXPECT_EQ(B("Space_1/Trap0")->GetType(), b2_dynamicBody) << "with the shared trap";
    EXPECT_EQ(B("Space_1/Left")->GetType(), b2_staticBody) << "the other platform stays";
}

TEST_F(PlatformsTest, SomethingFallingOntoAFallPlatformTurnsItAndItsTrapIntoGhosts)
{
    // The trap stands at x = 6, out of the rock's way, so it becomes a ghost through the ledge and
    // not by being hit.
    LoadScene(Scene(
        Space("Space_1", Ground() + Ledge("Ledge", 0, 3) +
                             Object("Trap0", Transform(6, 6) + Body(true) + Boxes(BoxEntry(0, 0, 1, 1))) +
                             Crate("Rock", 0, 6))));
    Frames(90);
    // Walks the whole fixture list, because being a sensor is a property of each fixture and not
    // of the body.
    for (const char* path : {"Space_1/Ledge", "Space_1/Trap0"})
        for (b2Fixture* f = B(path)->GetFixtureList(); f; f = f->GetNext())
            EXPECT_TRUE(f->IsSensor()) << path << " became a ghost";
    // Resting on the ledge would leave the rock's centre at 3.25 + 0.5 = 3.75, so a height below
    // 2.0 means it went through.
    EXPECT_LT(B("Space_1/Rock")->GetPosition().y, 2.0f) << "the rock passed through the ghost platform";
}

TEST_F(PlatformsTest, AFallPlatformWithoutItsTrapFallsAloneAndSaysSo)
{
    LoadScene(Scene(Space("Space_1", Ground() + Ledge("Ledge", 0, 3) + Player(0, 4.5f))));
    // Checked before any frame runs, so the message has to come from loading and initialising, not
    // from the fall.
    EXPECT_NE(Log().find("no \"Trap0\""), std::string::npos) << Log();
    Frames(30);
    EXPECT_EQ(B("Space_1/Ledge")->GetType(), b2_dynamicBody);
}

TEST_F(PlatformsTest, RidersFollowEveryChangeOfAMovingPlatformsHorizontalSpeed)
{
    // The lift's top is at 1.25 and the crate is 1 high, so a centre at 1.76 starts it 0.01 above
    // its rest position. There is no ground here; the lift alone holds the crate up.
    LoadScene(Scene(Space(
        "Space_1",
        Ledge("Lift", 0, 1, "<Game::MovingPlatform>" + Bool("Is_Enabled", true) + "</Game::MovingPlatform>") +
            Crate("Rider", 0, 1.76f))));
    b2Body* lift = B("Space_1/Lift");
    lift->SetType(b2_kinematicBody);
    // Gives the crate time to close the gap, so that its contact puts it into riders.
    Frames(5);
    MovingPlatform* platform = Get<MovingPlatform>("Space_1/Lift");
    ASSERT_EQ(platform->riders.size(), 1u);
    b2Body* rider = B("Space_1/Rider");
    rider->SetLinearVelocity({0.25f, rider->GetLinearVelocity().y});
    lift->SetLinearVelocity({2.0f, 0.0f});
    // Called directly instead of through Frames, so friction and gravity can't alter the numbers:
    // 0.25 + 2.0 = 2.25.
    platform->Update();
    EXPECT_FLOAT_EQ(rider->GetLinearVelocity().x, 2.25f) << "the speed change is added to the rider's own";
    // The lift's speed has not changed since the last update, so the change to pass on is 0.
    // Adding the speed itself each time would give 4.25 here.
    platform->Update();
    EXPECT_FLOAT_EQ(rider->GetLinearVelocity().x, 2.25f) << "at constant speed there is no push";
    lift->SetLinearVelocity({-1.0f, 0.0f});
    // Going from 2.0 to -1.0 is a change of -3.0, and 2.25 - 3.0 = -0.75.
    platform->Update();
    EXPECT_FLOAT_EQ(rider->GetLinearVelocity().x, -0.75f) << "a reversing platform pushes its riders back";
    // The body goes away with its object, so the rider pointer must not be used after this.
    Find("Space_1/Rider")->Destroy();
    Frames(1);
    EXPECT_TRUE(platform->riders.empty()) << "a deleted rider leaves the set";
    // Runs once more with no riders left, which has to work without reaching for the deleted body.
    platform->Update();
}

TEST_F(PlatformsTest, OnlyRidersStandingOnAMovingPlatformFollowItsVerticalSpeed)
{
    // A crate on the lift and one on the ground leaning against its side.
    LoadScene(Scene(Space("Space_1", Ground() +
                                         Ledge("Lift", 0, 1,
                                               "<Game::MovingPlatform>" + Bool("Is_Enabled", true) +
                                                   "</Game::MovingPlatform>") +
                                         Crate("Rider", 0, 1.76f) + Crate("Beside", 1.995f, 0.5f))));
    b2Body* lift = B("Space_1/Lift");
    lift->SetType(b2_kinematicBody);
    Frames(5);
    MovingPlatform* platform = Get<MovingPlatform>("Space_1/Lift");
    // The lift's right side is at x = 1.5 and the second crate's left side at 1.495, so they
    // overlap by 0.005 and touch. Touching is enough to enter riders; StandsOn then separates the
    // crate on top from the one at the side.
    ASSERT_EQ(platform->riders.size(), 2u) << "both crates touch the lift";
    b2Body* rider = B("Space_1/Rider");
    b2Body* beside = B("Space_1/Beside");
    ASSERT_TRUE(platform->StandsOn(*rider));
    ASSERT_FALSE(platform->StandsOn(*beside));
    // The starting speeds are read, not taken as zero, since the solver may leave a small
    // remainder after the five frames.
    const float riderY = rider->GetLinearVelocity().y;
    const float besideY = beside->GetLinearVelocity().y;
    lift->SetLinearVelocity({0.0f, 2.0f});
    platform->Update();
    EXPECT_NEAR(rider->GetLinearVelocity().y, riderY + 2.0f, 1e-5f) << "the rider goes up with the lift";
    EXPECT_FLOAT_EQ(beside->GetLinearVelocity().y, besideY) << "the crate beside it is not lifted";
    lift->SetLinearVelocity({0.0f, 0.0f});
    // The change is now -2.0, which takes back what the start of the lift added. Without it the
    // rider would keep moving up at 2.0.
    platform->Update();
    EXPECT_NEAR(rider->GetLinearVelocity().y, riderY, 1e-5f)
        << "a lift stopping stops its rider, not throws it";
    EXPECT_FLOAT_EQ(beside->GetLinearVelocity().y, besideY);
}

// The zone covers x from -3 to 3 and y from 3 to 7; the heights in the tests below depend on this.
std::string GravityZone()
{
    return Zone("Zone", 0, 5, 6, 4, "<Game::InvertedGravity/>");
}

TEST_F(PlatformsTest, AGravityZoneLiftsBodiesAndRestoresThemWhenTheyLeave)
{
    // With no ground in the scene, only the inverted gravity can keep the crate from dropping
    // away.
    LoadScene(Scene(Space("Space_1", GravityZone() + Crate("Box", 0, 4))));
    Frames(2);
    b2Body* box = B("Space_1/Box");
    EXPECT_FLOAT_EQ(box->GetGravityScale(), -1.0f);
    Frames(60);
    // The zone ends at y = 7, and the crate, 1 high, is clear of it once its centre passes 7.5.
    // Normal gravity then slows it and pulls it back, so a much longer wait could find it inside
    // again.
    EXPECT_GT(box->GetPosition().y, 7.0f) << "it fell upwards out of the zone";
    EXPECT_FLOAT_EQ(box->GetGravityScale(), 1.0f) << "leaving restores gravity";
    // Gravity is restored when the contact ends, but the record is removed by a later logic
    // update, hence the extra frame.
    Frames(1);
    EXPECT_TRUE(Get<InvertedGravity>("Space_1/Zone")->inside.empty())
        << "the update after leaving drops the record";
}

TEST_F(PlatformsTest, LeavingAndReenteringBeforeTheNextUpdateKeepsNormalGravity)
{
    LoadScene(Scene(Space("Space_1", GravityZone() + Crate("Box", 0, 4))));
    Frames(1);
    InvertedGravity* zone = Get<InvertedGravity>("Space_1/Zone");
    ASSERT_EQ(zone->inside.size(), 1u);
    b2Body* box = B("Space_1/Box");
    // Replay the contact's end and a new start inside one physics step.
    b2Fixture* own = B("Space_1/Zone")->GetFixtureList();
    CollisionEndedEvent ended(own, Find("Space_1/Box"), box->GetFixtureList(), nullptr);
    CollisionStartedEvent started(own, Find("Space_1/Box"), box->GetFixtureList(), nullptr);
    // The order matters: the end closes the record and restores gravity, and the new start arrives
    // while that record is still waiting to be removed. It must not invert gravity again.
    zone->OnCollisionEnded(ended);
    zone->OnCollisionStarted(started);
    EXPECT_FLOAT_EQ(box->GetGravityScale(), 1.0f);
    // Drops the record although the crate has not moved, so from here on the body keeps normal
    // gravity inside the zone.
    zone->Update();
    EXPECT_TRUE(zone->inside.empty());
    EXPECT_FLOAT_EQ(box->GetGravityScale(), 1.0f);
}

TEST_F(PlatformsTest, ThePlayerIsFlippedInsideAGravityZoneUntilAllItsFixturesLeft)
{
    // The character as its object file has it, with a circle at its feet besides the two boxes.
    const std::string playerXml = Player(0, 4);
    // With offset -0.3 and radius 0.2 the circle's lowest point is at -0.5, level with the bottom
    // of the solid box.
    const std::string circle = "<Engine::ColliderCircle>" + Vec("Offset", 0, 0) +
                               "<Colliders><Circle_><Fixture_properties/>" + Value("Density", 1.0f) +
                               Value("Friction", 0.2f) + Bool("isSensor", false) +
                               Value("Restitution", 0.0f) + Vec("Offset", 0, -0.3f) + Value("Radius", 0.2f) +
                               "</Circle_></Colliders></Engine::ColliderCircle>";
    std::string withCircle = playerXml;
    // Puts the circle in front of the controller element. If Player ever stopped writing that tag,
    // find would return npos and insert would throw.
    withCircle.insert(withCircle.find("<Game::PlayerController>"), circle);
    LoadScene(Scene(Space("Space_1", GravityZone() + withCircle)));
    PlayerController* player = Controller();
    b2Body* body = B("Space_1/Player");
    const b2PolygonShape solid = *static_cast<b2PolygonShape*>(body->GetFixtureList()->GetNext()->GetShape());
    Frames(1);
    EXPECT_TRUE(player->GravityInverted());
    EXPECT_LT(Get<TransformComp>("Space_1/Player")->local.scaleY, 0.0f) << "shown upside down";
    EXPECT_FLOAT_EQ(body->GetGravityScale(), -1.0f);
    InvertedGravity* zone = Get<InvertedGravity>("Space_1/Zone");
    ASSERT_EQ(zone->inside.size(), 1u);
    // The count covers the solid box, the foot sensor and the circle. At y = 4 the character lies
    // fully between 3 and 7, so each of them is in contact.
    EXPECT_EQ(zone->inside[0].fixtures, 3) << "all three of the character's fixtures touch the zone";
    // The foot sensor mirrored to the top of the box.
    b2Fixture* foot = player->FootSensor();
    ASSERT_NE(foot, nullptr);
    // The foot sensor starts at y = -0.5 in the body's own space; mirroring moves its centre to
    // 0.5.
    EXPECT_GT(static_cast<b2PolygonShape*>(foot->GetShape())->m_centroid.y, 0.4f);
    // One fixture leaving is not enough: the record counts down and gravity stays inverted.
    b2Fixture* own = B("Space_1/Zone")->GetFixtureList();
    zone->OnCollisionEnded(CollisionEndedEvent(own, Find("Space_1/Player"), foot, nullptr));
    EXPECT_EQ(zone->inside[0].fixtures, 2);
    EXPECT_TRUE(player->GravityInverted());
    // Puts the count back to 3 to agree with the real contacts. Otherwise the three real endings
    // that follow would be counted against a record of 2.
    zone->OnCollisionStarted(CollisionStartedEvent(own, Find("Space_1/Player"), foot, nullptr));
    EXPECT_EQ(zone->inside[0].fixtures, 3);
    // Out of the zone again (moved above it): every fixture ends its contact in the next step.
    body->SetTransform({0.0f, 12.0f}, 0.0f);
    // The first physics step ends the contacts at the new position above the zone; the second
    // frame gives the logic update its turn after that.
    Frames(2);
    EXPECT_FALSE(player->GravityInverted());
    EXPECT_GT(Get<TransformComp>("Space_1/Player")->local.scaleY, 0.0f);
    EXPECT_FLOAT_EQ(static_cast<b2PolygonShape*>(foot->GetShape())->m_centroid.y, -0.5f)
        << "flipping twice restores the shapes";
    (void)solid;
}

// A teleporter pad with its exit and a reload set of two crates.
std::string TeleporterScene(const std::string& singleTarget, const std::string& exitPath = "Space_1/Exit")
{
    // The pad is a sensor from y = 0.5 to 1.5, so crates fall through it to the ground and touch
    // it on the way. Space_1/Missing names no object in the scene: the set has to work for its
    // other members even so.
    const std::string pad =
        Object("Pad", Transform(0, 1) + Body(true) + Boxes(BoxEntry(0, 0, 3, 1, true)) +
                          "<Game::Teleporter>" + Bool("Is_Enabled", true) + Value("Exit_path", exitPath) +
                          Value("Single_target_path", singleTarget) + "</Game::Teleporter><Game::ReloadSet>" +
                          StringList("Objects", {"Space_1/SetA", "Space_1/SetB", "Space_1/Missing"}) +
                          "</Game::ReloadSet>");
    // The reload set stands at x = 10 and 12, away from both the pad and the exit at 20, so the
    // passengers don't disturb it.
    return Scene(Space("Space_1", Ground() + pad + Object("Exit", Transform(20, 3)) +
                                      Crate("SetA", 10, 0.5f) + Crate("SetB", 12, 0.5f) +
                                      Crate("Visitor", 0, 3) + Crate("Other", 1, 3)));
}

TEST_F(PlatformsTest, ATeleporterMovesItsPassengersAndResetsItsSetFromTheLevelStartSnapshot)
{
    LoadScene(TeleporterScene(""));
    // The snapshot exists before any frame has run, and its name starts with that of the pad's
    // object.
    EXPECT_TRUE(std::filesystem::exists("./data/Scenes/Pad_reload_set"));
    // The set is moved away from where it started: recreating must bring back the level-start state.
    B("Space_1/SetA")->SetTransform({-15.0f, 0.5f}, 0.0f);
    Frames(40);
    EXPECT_NEAR(B("Space_1/Visitor")->GetPosition().x, 20.0f, 0.5f) << "teleported to the exit";
    EXPECT_NEAR(B("Space_1/Other")->GetPosition().x, 20.0f, 0.5f) << "every object that touched was";
    // Leaves time for the old set to be deleted and the new one to be created.
    Frames(2);
    ASSERT_NE(Find("Space_1/SetA"), nullptr) << "the set was recreated";
    EXPECT_NEAR(B("Space_1/SetA")->GetPosition().x, 10.0f, 0.01f) << "from the snapshot, not its later state";
    // Searching the space by name counts the objects called SetA; a second one would mean that the
    // old set was left beside the new.
    EXPECT_EQ(Scene::Instance()->FindSpace("Space_1")->FindChildren("SetA").size(), 1u)
        << "the old one went away";
    // A second teleport recreates the same snapshot again.
    B("Space_1/Visitor")->SetTransform({0.0f, 3.0f}, 0.0f);
    B("Space_1/SetA")->SetTransform({-15.0f, 0.5f}, 0.0f);
    // The lookups after this go by path again, as SetA and SetB may be different objects than
    // before.
    Frames(40);
    EXPECT_NEAR(B("Space_1/SetA")->GetPosition().x, 10.0f, 0.01f);
    EXPECT_EQ(Scene::Instance()->FindSpace("Space_1")->FindChildren("SetB").size(), 1u);
}

TEST_F(PlatformsTest, ASingleTargetTeleporterIgnoresEveryOtherObject)
{
    LoadScene(TeleporterScene("Space_1/Visitor"));
    Frames(40);
    EXPECT_NEAR(B("Space_1/Visitor")->GetPosition().x, 20.0f, 0.5f);
    // The crate falls through the sensor and lands on the ground near its starting x = 1.
    EXPECT_NEAR(B("Space_1/Other")->GetPosition().x, 1.0f, 0.2f) << "the other crate stays on the pad";
}

TEST_F(PlatformsTest, ATeleporterWithoutAnExitDoesNothing)
{
    LoadScene(TeleporterScene("", "Space_1/Nowhere"));
    Frames(40);
    EXPECT_NEAR(B("Space_1/Visitor")->GetPosition().x, 0.0f, 0.2f);
    EXPECT_NE(Find("Space_1/SetA"), nullptr) << "the set is not reset either";
    // No teleport may stay pending, or it could still happen in a later frame.
    EXPECT_FALSE(Get<Teleporter>("Space_1/Pad")->pending);
    EXPECT_NE(Log().find("no exit at \"Space_1/Nowhere\""), std::string::npos);
}

TEST_F(PlatformsTest, TwoFallingBlocksShareOneFallClock)
{
    // The clock is static, so time left over from an earlier test would shorten the first block's
    // wait.
    CollisionEventHandlerComp::fallClock = 0.0f;
    const std::string block = "<Game::CollisionEventHandlerComp/>";
    LoadScene(Scene(Space(
        "Space_1",
        Ground() + Object("First", Transform(0, 1.5f) + Body(true) + Boxes(BoxEntry(0, 0, 2, 1)) + block) +
            Object("Second", Transform(10, 1.5f) + Body(true) + Boxes(BoxEntry(0, 0, 2, 1)) + block) +
            Player(0, 2.6f) + Crate("Trap_0", 10, 12))));
    // The player's feet start 0.1 above the block's top at y = 2.0, so contact comes early. Twenty
    // frames are a third of a second, less than the wait of half a second.
    Frames(20);
    ASSERT_TRUE(Get<CollisionEventHandlerComp>("Space_1/First")->triggered) << "the player stands on it";
    EXPECT_EQ(B("Space_1/First")->GetType(), b2_staticBody) << "the block waits half a second";
    // Makes 55 frames in total, which covers the short drop and the 30 frames of waiting.
    Frames(35);
    EXPECT_EQ(B("Space_1/First")->GetType(), b2_dynamicBody);
    CollisionEventHandlerComp* second = Get<CollisionEventHandlerComp>("Space_1/Second");
    ASSERT_FALSE(second->triggered) << "Trap_0 is still falling";
    int frames = 0;
    // Trap_0 has 9.5 units to fall, from its underside at 11.5 to the block's top at 2.0. The loop
    // runs until it lands, and the limit turns a missed contact into a failed check instead of an
    // endless loop.
    while (!second->triggered && frames++ < 120)
        Frames(1);
    ASSERT_TRUE(second->triggered) << "Trap_0 lands on the second block";
    // One frame is enough because the shared clock is already past half a second; a clock of its
    // own would keep this block static for about 30 frames more.
    Frames(1);
    EXPECT_EQ(B("Space_1/Second")->GetType(), b2_dynamicBody)
        << "after the first block's wait it falls at once";
    CollisionEventHandlerComp::fallClock = 0.0f;
}

TEST_F(PlatformsTest, TheFallClockStartsAgainWithEachScene)
{
    CollisionEventHandlerComp::fallClock = 0.0f;
    const std::string scene = Scene(Space(
        "Space_1", Ground() +
                       Object("Block", Transform(0, 1.5f) + Body(true) + Boxes(BoxEntry(0, 0, 2, 1)) +
                                           "<Game::CollisionEventHandlerComp/>") +
                       Player(0, 2.6f)));
    // Done before both loads, while fallClock itself is not touched between the scenes, so the
    // test can't restart the clock by its own hand.
    Engine::FrameRateController::Instance()->Reset();
    LoadScene(scene, "first.xml");
    Frames(60);
    ASSERT_EQ(B("Space_1/Block")->GetType(), b2_dynamicBody) << "the first scene's block fell";
    // The next scene (a respawn, the next level): its block waits its own half second.
    Engine::FrameRateController::Instance()->Reset();
    LoadScene(scene, "second.xml");
    // If the clock still held the first scene's time, the block would already be dynamic by now.
    Frames(20);
    ASSERT_TRUE(Get<CollisionEventHandlerComp>("Space_1/Block")->triggered);
    EXPECT_EQ(B("Space_1/Block")->GetType(), b2_staticBody) << "the clock of the scene before is not kept";
    Frames(35);
    EXPECT_EQ(B("Space_1/Block")->GetType(), b2_dynamicBody);
    CollisionEventHandlerComp::fallClock = 0.0f;
}

} // namespace
} // namespace Testing
