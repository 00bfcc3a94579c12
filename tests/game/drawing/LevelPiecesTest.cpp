/*
 * Checks the level pieces that act on drawing: triggers that remove strokes, pick-ups that hand
 * over brushes, zones that forbid drawing, and lines that dissolve when erased. Each test writes a
 * small scene, steps it frame by frame and reads the components' own state between frames. Where
 * the moment of a contact depends on the physics, the test waits in a loop with a frame limit, so
 * a contact that fails to come ends in a failed check and not in a hang. Messages to the player
 * are checked through the captured console text.
 */
#include "DrawingFixture.h"

#include "engine/core/Console.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/DestroyLine.h"
#include "game/drawing/ErasedLine.h"
#include "game/drawing/IBrush.h"
#include "game/drawing/NoDrawZone.h"
#include "game/drawing/PickableCursor.h"

#include <box2d/box2d.h>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
// The box is a static sensor: it reports what touches it but holds nothing up. Empty `keys` give a
// trigger without a target.
std::string Trigger(const std::string& name, float x, float y, float w, float h, const std::string& keys)
{
    return Object(name, Transform(x, y) + Body(true) + Box(w, h, true) + "<Game::DestroyLine>" + keys +
                            "</Game::DestroyLine>");
}

// `kindKey` becomes the name of the element that switches one brush kind on, such as Chain. The
// body cannot turn, so it lands flat, with its centre half the box height, 0.25, above the ground.
std::string Pickup(const std::string& name, float x, float y, const std::string& kindKey,
                   bool isStatic = false)
{
    return Object(name, Transform(x, y, 0.5f, 0.5f) + Body(isStatic, true) + Box(0.5f, 0.5f) +
                            "<Engine::Sprite/><Game::PickableCursor><" + kindKey +
                            " value=\"true\"/></Game::PickableCursor>");
}
} // namespace

class LevelPiecesTest : public DrawingTest
{
  protected:
    // Counts places where the text occurs, not whole lines, so a prefix such as "CheckPoint
    // Player:" matches whatever number follows it.
    size_t Count(const std::string& line) const
    {
        const std::string log = Console::Captured();
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    }
};

TEST_F(LevelPiecesTest, AStrokeDroppedOntoADestroyLineIsRemovedAtTheNextFrame)
{
    // The trigger spans x from -2 to 2 and the player stands at x = -4, so only the stroke dropped
    // from y = 1.5 can touch it.
    Load(MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, Brushes(true, false, false)) +
         Trigger("Cleaner", 0.0f, -1.0f, 4.0f, 1.0f, "<Target value=\"Player\"/>"));
    Drag({-1.0f, 1.5f}, {{1.0f, 1.5f}});
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    auto* cleaner = Find("Space_1/Cleaner")->GetComponent<Game::DestroyLine>();
    EXPECT_EQ(cleaner->targetBrushManager, Manager());
    // The queue is emptied again when the stroke is destroyed, so the state after the loop could
    // not show that it was ever filled; it is noted on each frame instead.
    bool queuedSeen = false;
    for (int frame = 0; frame < 120 && !Manager()->strokes.empty(); ++frame)
    {
        Frame();
        queuedSeen = queuedSeen || !cleaner->queued.empty();
    }
    EXPECT_TRUE(queuedSeen) << "the touching stroke was queued";
    EXPECT_TRUE(Manager()->strokes.empty()) << "and destroyed at the next update";
    EXPECT_EQ(Count("CheckPoint Player:"), 0u) << "the player did not touch the trigger";
}

TEST_F(LevelPiecesTest, ThePlayerReachingADestroyLineClearsEveryStrokeAtOnce)
{
    // The player's feet start at y = 0.5 and the trigger's top is at y = -1, which leaves time to
    // draw both strokes during the fall.
    Load(MainCamera() + Ground(-2.0f) + Player(-4.0f, 1.0f, Brushes(true, false, false)) +
         Trigger("Cleaner", -4.0f, -1.5f, 1.0f, 1.0f, "<Target value=\"Player\"/>"));
    // Two strokes lying on the ground away from the trigger, then the player falls onto the trigger.
    Drag({0.0f, -1.5f}, {{1.0f, -1.5f}});
    Drag({2.0f, -1.5f}, {{3.0f, -1.5f}});
    // Each drag takes three frames. Finding both strokes here also shows that the player has not
    // reached the trigger yet.
    ASSERT_EQ(Manager()->strokes.size(), 2u);
    auto* cleaner = Find("Space_1/Cleaner")->GetComponent<Game::DestroyLine>();
    for (int frame = 0; frame < 120 && !Manager()->strokes.empty(); ++frame)
        Frame();
    EXPECT_TRUE(Manager()->strokes.empty());
    // The number in the message is how many strokes were cleared. Exactly one match means that the
    // contact was handled once, not again on each frame the player stayed there.
    EXPECT_EQ(Count("CheckPoint Player:2"), 1u);
    // Both the queue and the touch flag must be back at rest, or the next update would act on the
    // same contact again.
    EXPECT_TRUE(cleaner->queued.empty());
    EXPECT_FALSE(cleaner->targetTouched);
}

TEST_F(LevelPiecesTest, ADestroyLineWithoutATargetSaysSoAndQueuesNothing)
{
    // The same trigger as in the first test but with no Target key, so any difference in the
    // outcome comes from the missing target. The message is expected from loading alone, before a
    // frame has run.
    Load(MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, Brushes(true, false, false)) +
         Trigger("Cleaner", 0.0f, -1.0f, 4.0f, 1.0f, ""));
    EXPECT_EQ(Count("Target missing"), 1u);
    Drag({-1.0f, 0.0f}, {{1.0f, 0.0f}});
    // Long enough for the stroke to fall from y = 0 into the sensor, whose top is at y = -0.5.
    Frame(90);
    EXPECT_EQ(Manager()->strokes.size(), 1u) << "the stroke rests on the trigger untouched";
    EXPECT_TRUE(Find("Space_1/Cleaner")->GetComponent<Game::DestroyLine>()->queued.empty());
}

TEST_F(LevelPiecesTest, APickupGivesItsBrushFliesToThePlayerAndFades)
{
    // The pick-up starts directly above the player, whose head is at y = -1, so it falls onto the
    // player without either being steered.
    Load(MainCamera() + Ground(-2.0f) + Player(-2.0f, -1.5f, Brushes(true, false, false)) +
         Pickup("Pickup", -2.0f, 0.0f, "Chain"));
    GameObject* pickup = Find("Space_1/Pickup");
    auto* cursor = pickup->GetComponent<Game::PickableCursor>();
    EXPECT_EQ(cursor->kind, Game::ChainKind);
    // The kind alone chooses the texture: the scene gives the sprite none.
    EXPECT_EQ(pickup->GetComponent<Sprite>()->Texture.lock()->name, "./data/Textures/Cursor_chain.png");
    EXPECT_EQ(cursor->player, Find("Space_1/Player"));
    int frame = 0;
    // `floating` ends at the first touch. The limit of 120 frames stops the wait if the touch
    // never comes, and the assertion after it then fails.
    while (cursor->floating && frame++ < 120)
        Frame();
    ASSERT_FALSE(cursor->floating) << "the falling pickup reached the player";
    EXPECT_TRUE(Manager()->HasBrush(Game::ChainKind));
    EXPECT_EQ(Counter()->feathers, 1);
    Frame(10); // 0.15 s of flight and a little more
    const b2Body* body = pickup->GetComponent<Rigidbody>()->body;
    EXPECT_TRUE(cursor->flying);
    // Once collected, the body is static and a sensor, so gravity no longer pulls it and it can
    // hover over the player without pushing.
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
    // A copy of the position at this moment. The later height checks use it too, which holds
    // because nothing moves the player in this test.
    const b2Vec2 player = BodyOf("Space_1/Player")->GetPosition();
    EXPECT_NEAR(body->GetPosition().x, player.x, 0.02f);
    EXPECT_NEAR(body->GetPosition().y, player.y + 0.25f, 0.02f) << "it hovers above the player";
    Frame(60);
    EXPECT_TRUE(cursor->holding);
    Frame(30);
    // A wide band around one half, so that a frame more or less in the earlier stages does not
    // fail the test.
    const float alpha = pickup->GetComponent<Sprite>()->Color.a;
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.7f) << "halfway through the fade";
    EXPECT_GT(body->GetPosition().y, player.y + 0.3f) << "rising as it fades";
    // This runs past the end of the fade, which destroys the pick-up. `pickup`, `cursor` and
    // `body` must not be used after it, so the object is looked up by path again.
    Frame(35);
    EXPECT_EQ(Find("Space_1/Pickup"), nullptr) << "gone after the fade";
    EXPECT_EQ(Counter()->feathers, 1) << "one touch, one feather";
}

TEST_F(LevelPiecesTest, APickupOfABrushThePlayerHasPlaysButGivesNothing)
{
    // The player already holds the rigid brush that this pick-up offers. The collection must still
    // start, but neither the brush list nor the feather count may grow.
    Load(MainCamera() + Ground(-2.0f) + Player(-2.0f, -1.5f, Brushes(true, false, false)) +
         Pickup("Pickup", -2.0f, 0.0f, "Rigid"));
    auto* cursor = Find("Space_1/Pickup")->GetComponent<Game::PickableCursor>();
    for (int frame = 0; frame < 120 && cursor->floating; ++frame)
        Frame();
    EXPECT_FALSE(cursor->floating) << "the collection plays";
    EXPECT_EQ(Manager()->brushes.size(), 1u);
    EXPECT_EQ(Counter()->feathers, 0);
}

TEST_F(LevelPiecesTest, ARestingPickupBobsWhereItLies)
{
    Load(MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, Brushes(true, false, false)) +
         Pickup("Pickup", 2.0f, 0.0f, "Bouncy"));
    auto* cursor = Find("Space_1/Pickup")->GetComponent<Game::PickableCursor>();
    const b2Body* body = Find("Space_1/Pickup")->GetComponent<Rigidbody>()->body;
    EXPECT_EQ(cursor->kind, Game::BouncyKind);
    int frame = 0;
    // The height is stable only when the physics has put the body to sleep, so the test waits for
    // that and not for a fixed number of frames.
    while (body->IsAwake() && frame++ < 600)
        Frame();
    ASSERT_FALSE(body->IsAwake()) << "the pickup came to rest on the ground";
    // The bobbing moves the body around basePosition, so this is the middle of the movement:
    // ground at -2 plus half the box, -1.75.
    const float rest = cursor->basePosition.y;
    EXPECT_NEAR(rest, -2.0f + 0.25f, 0.03f) << "where it came down";
    // The starting values lie beyond any real height, so the first frame replaces both. The 300
    // frames have to cover a full swing for both extremes to be met.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 300; ++i)
    {
        Frame();
        low = std::min(low, body->GetPosition().y);
        high = std::max(high, body->GetPosition().y);
    }
    EXPECT_NEAR(high - rest, 0.125f, 0.01f) << "bobbing 0.125 above";
    EXPECT_NEAR(rest - low, 0.125f, 0.01f) << "and below where it rests";
    EXPECT_NEAR(body->GetPosition().x, 2.0f, 0.05f);
}

TEST_F(LevelPiecesTest, NoDrawZonesNeedARigidbodyAndForbidNothingOnceDestroyed)
{
    // "Loose" has the zone component but no Rigidbody, while "Zone" is built by the helper that
    // adds one. The zone covers 0 to 2 on both axes, with the tested point at its centre.
    Load(MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, Brushes(true, false, false)) +
         NoDrawZone("Zone", 1.0f, 1.0f, 2.0f) + Object("Loose", Transform(0, 0) + "<Game::NoDrawZone/>"));
    EXPECT_EQ(Find("Space_1/Loose")->GetComponent<Game::NoDrawZone>(), nullptr)
        << "a zone without a Rigidbody cannot be added";
    auto* zone = Find("Space_1/Zone")->GetComponent<Game::NoDrawZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->rigidbody, Find("Space_1/Zone")->GetComponent<Rigidbody>());
    EXPECT_EQ(PhysicsManager::Instance()->NoDrawZonesAtPoint({1.0f, 1.0f}).size(), 1u);
    MoveTo({1.0f, 1.0f});
    Press();
    Frame();
    EXPECT_FALSE(Manager()->drawing) << "no stroke starts over a zone";
    // The button has to come up here, or the press after the zone is gone would not be a new one.
    Release();
    Frame();
    Find("Space_1/Zone")->Destroy();
    // Checked with no frame in between: a destroyed zone must leave the lookup at once, not when
    // the object is finally removed.
    EXPECT_TRUE(PhysicsManager::Instance()->NoDrawZonesAtPoint({1.0f, 1.0f}).empty());
    // The cursor is still at (1, 1) from before, so the zone is all that has changed between the
    // refused press and this one.
    Press();
    Frame();
    EXPECT_TRUE(Manager()->drawing);
}

TEST_F(LevelPiecesTest, AnErasedLineLeavesADissolveThatRemovesItselfAfterItsLastFrame)
{
    Load(MainCamera() + Ground(-2.0f) +
         Object("Line", Transform(1.5f, 0.5f, 2.0f, 1.0f) + "<Engine::MultiMeshSprite/><Game::ErasedLine/>"));
    GameObject* line = Find("Space_1/Line");
    ASSERT_NE(line->GetComponent<Game::ErasedLine>(), nullptr);
    // Values unlike the defaults, so finding them on the dissolve later proves that they were
    // carried over from the line.
    line->GetComponent<MultiMeshSprite>()->Color = {0.5f, 0.6f, 0.7f, 0.8f};
    line->GetComponent<MultiMeshSprite>()->Z_Order = 42;
    Space* space = Engine::Scene::Instance()->FindSpace("Space_1");
    const size_t before = space->children.size();
    line->Destroy();
    // One child left and one came within the same Destroy call, so the count is unchanged before
    // any frame has run.
    ASSERT_EQ(space->children.size(), before) << "the line left, a dissolve took its place";
    // The dissolve is added at the end of the children, which is how the test finds it without a
    // name.
    GameObject* dissolve = space->children.back();
    EXPECT_FALSE(dissolve->saveEnabled);
    const auto* animation = dissolve->GetComponent<SpriteAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->Texture.lock()->name, Game::ErasedLine::DissolveTexture);
    EXPECT_EQ(animation->Columns, 6);
    EXPECT_EQ(animation->Rows, 1);
    EXPECT_EQ(animation->Frame_times, std::vector<float>(6, 0.086f));
    EXPECT_TRUE(animation->Playing);
    EXPECT_EQ(animation->Z_Order, 42);
    EXPECT_FLOAT_EQ(animation->Color.b, 0.7f);
    const auto& placed = dissolve->GetComponent<TransformComp>()->local;
    EXPECT_FLOAT_EQ(placed.translateX, 1.5f);
    EXPECT_FLOAT_EQ(placed.scaleX, 2.0f);
    // The dissolve carries an ErasedLine of its own. Its `dissolve` flag marks it as the one that
    // watches the animation and removes the object, rather than one that leaves another dissolve
    // behind.
    const auto* watcher = dissolve->GetComponent<Game::ErasedLine>();
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(watcher->dissolve);
    Frame();
    EXPECT_FALSE(dissolve->queuedForDestroy);
    // Playback advances as it is drawn; headless, the test plays it.
    for (int i = 0; i < 6; ++i)
        const_cast<SpriteAnimation*>(animation)->Advance(0.09f);
    // Each step of 0.09 s is a little longer than a picture's 0.086 s, so six steps, 0.54 s,
    // outlast the animation's 0.516 s. The watcher notices this in the next frame and only queues
    // the object, which is why `dissolve` can still be read afterwards.
    Frame();
    EXPECT_TRUE(dissolve->queuedForDestroy) << "the last frame reached: the dissolve goes";
}

TEST_F(LevelPiecesTest, AnErasedLineSwitchedOffLeavesNothing)
{
    Load(MainCamera() +
         Object("Line", Transform(0, 0) +
                            "<Engine::MultiMeshSprite/><Game::ErasedLine><Is_Enabled value=\"false\"/>"
                            "</Game::ErasedLine>"));
    Space* space = Engine::Scene::Instance()->FindSpace("Space_1");
    const size_t before = space->children.size();
    Find("Space_1/Line")->Destroy();
    // One child fewer, where an enabled line keeps the count level: the line went and no dissolve
    // replaced it.
    EXPECT_EQ(space->children.size(), before - 1);
}

} // namespace Testing
