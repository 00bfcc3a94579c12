/*
 * Checks the physics manager and its world through real Box2D bodies: the fixed step, the copying
 * of poses to transforms, point queries, the lists of rigidbodies and no-draw zones, and the order
 * of destruction. Most tests load a small scene, fetch a Rigidbody by path and compare its b2Body
 * with what the manager reports. Numeric expectations follow from gravity of -9.8 and a step of
 * 1/60 s. The manager is shared state that the fixture sets up and shuts down around each test.
 */
#include "PhysicsFixture.h"

#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ChainComp.h"
#include "engine/physics/INoDrawZone.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/platform/test/TestPlatform.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <memory>

using namespace Engine;
using namespace Testing::PhysicsXml;

namespace Testing
{

namespace
{
PhysicsManager& Physics()
{
    return *PhysicsManager::Instance();
}
} // namespace

class PhysicsManagerTest : public PhysicsTest
{
};

TEST_F(PhysicsManagerTest, WorldHasTheFixedStepAndGravity)
{
    World* world = Physics().GetWorld();
    ASSERT_NE(world, nullptr);
    // The fall distances and speeds expected in the tests below are worked out from this step and
    // this gravity, so changing either means deriving them again.
    EXPECT_FLOAT_EQ(world->timeStep, 1.0f / 60.0f);
    EXPECT_EQ(world->velocityIterations, 16);
    EXPECT_EQ(world->positionIterations, 4);
    EXPECT_FLOAT_EQ(world->GetB2World()->GetGravity().y, -9.8f);
    EXPECT_EQ(Physics().GetName(), "PhysicsManager");
    EXPECT_TRUE(Factory::Instance()->HasCreator("Engine::Rigidbody"));
    EXPECT_TRUE(Factory::Instance()->HasCreator("Engine::ChainComp"));
}

TEST_F(PhysicsManagerTest, DynamicBoxFallsAndItsTransformFollows)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("Box", 2, 10))));
    Rigidbody* rb = BodyOf("Space_1/Box");
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(rb->body, nullptr);
    EXPECT_EQ(rb->body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(rb->body->GetPosition().y, 10.0f)
        << "Initialize moves the body read at the origin to the transform";
    Step(60);
    // Each step adds g/60 to the speed before moving the body, so n steps drop it by g * n(n+1)/2
    // / 3600. For n = 60 that is 9.8 * 1830 / 3600, about 4.98, which leaves the box near 5.02.
    const TransformComp* t = Find("Space_1/Box")->GetComponent<TransformComp>();
    // Free fall for one second with semi-implicit Euler at 60 Hz: 9.8 * (61/120) metres.
    EXPECT_NEAR(t->local.translateY, 10.0f - 9.8f * 61.0f / 120.0f, 1e-3f);
    // Exact equality holds because the transform takes the body's position after the step and does
    // not compute its own.
    EXPECT_FLOAT_EQ(t->local.translateY, rb->body->GetPosition().y);
    EXPECT_FLOAT_EQ(t->local.translateX, 2.0f);
}

TEST_F(PhysicsManagerTest, StaticBodyStaysWhereTheFilePutIt)
{
    LoadScene(SceneXml(SpaceXml("Space_1", ObjectXml("Wall", TransformXml(3, 4, 30) + RigidbodyXml(true) +
                                                                 Boxes(BoxEntry(0, 0, 1, 1))))));
    Step(120);
    const TransformComp* t = Find("Space_1/Wall")->GetComponent<TransformComp>();
    EXPECT_FLOAT_EQ(t->local.translateX, 3.0f);
    EXPECT_FLOAT_EQ(t->local.translateY, 4.0f);
    // The file gives degrees while the transform holds radians: 30 becomes about 0.5236.
    EXPECT_NEAR(t->local.rotation, 30.0f * 0.017453292f, 1e-6f);
}

TEST_F(PhysicsManagerTest, OneStepPerUpdateWhateverTheFrameTook)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("Box", 0, 10))));
    // A tenth of a second is worth six steps at 60 Hz. One step leaves a speed of about -0.163,
    // whereas catching up with the clock would give about -0.98.
    Platform().Advance(0.1);
    Step(1);
    const float vy = BodyOf("Space_1/Box")->body->GetLinearVelocity().y;
    EXPECT_NEAR(vy, -9.8f / 60.0f, 1e-5f);
}

TEST_F(PhysicsManagerTest, DisabledRigidbodyMovesButLeavesItsTransform)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("Box", 0, 10))));
    Rigidbody* rb = BodyOf("Space_1/Box");
    rb->SetEnabled(false);
    Step(30);
    // Thirty steps drop the body by 9.8 * 465 / 3600, about 1.27, to roughly 8.73. The simulation
    // goes on for a disabled component; only the copy to the transform stops.
    EXPECT_LT(rb->body->GetPosition().y, 9.0f);
    EXPECT_FLOAT_EQ(Find("Space_1/Box")->GetComponent<TransformComp>()->local.translateY, 10.0f);
}

TEST_F(PhysicsManagerTest, PointQueriesSeparateSolidAndSensorFixtures)
{
    // Solid box around (0, 0) and a sensor box around (5, 0) on the same body.
    LoadScene(SceneXml(SpaceXml(
        "Space_1", ObjectXml("Mixed", TransformXml(0, 0) + RigidbodyXml(true) +
                                          Boxes(BoxEntry(0, 0, 2, 2) + BoxEntry(5, 0, 2, 2, 0, 1, true))))));
    b2Body* body = BodyOf("Space_1/Mixed")->body;
    // The fixture that is hit decides the list, not the body: the same body is solid at (0, 0) and
    // a sensor at (5, 0), inside the box from x = 4 to 6.
    EXPECT_THAT(Physics().BodiesAtPoint({0, 0}), testing::ElementsAre(body));
    EXPECT_TRUE(Physics().SensorBodiesAtPoint({0, 0}).empty());
    EXPECT_TRUE(Physics().BodiesAtPoint({5, 0}).empty());
    EXPECT_THAT(Physics().SensorBodiesAtPoint({5, 0}), testing::ElementsAre(body));
    EXPECT_TRUE(Physics().BodiesAtPoint({20, 20}).empty());
}

TEST_F(PhysicsManagerTest, PointOverTwoLinksOfAChainReportsTheFirstLinkOnly)
{
    LoadScene(SceneXml(SpaceXml("Space_1", "")));
    GameObject* object = Factory::Instance()->CreateGameObject("Rope");
    Factory::Instance()->AddComponent<TransformComp>(object);
    auto* chain = Factory::Instance()->AddComponent<ChainComp>(object);
    // Two overlapping links meet at (1, 0); a point just on both sides of the joint is inside both.
    chain->points = {{0, 0}, {1, 0}, {2, 0}};
    Engine::Scene::Instance()->spaces.front()->AddChild(object);
    // The points have to be in place by now, since the links are made from them, one for each
    // neighbouring pair: three points give two links.
    object->Initialize();
    ASSERT_EQ(chain->links.size(), 2u);
    // Both links contain this point, yet the chain yields one body, that of the earlier link. At x
    // = 1.5 only the second link is left to find.
    const auto found = Physics().BodiesAtPoint({1.0f, 0.0f});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], chain->links[0].body);
    EXPECT_THAT(Physics().BodiesAtPoint({1.5f, 0.0f}), testing::ElementsAre(chain->links[1].body));
    EXPECT_THAT(Physics().SensorBodiesAtPoint({1.5f, 0.0f}), testing::ElementsAre(chain->links[1].body))
        << "chain links are reported whatever their sensor flag";
}

TEST_F(PhysicsManagerTest, PointQueriesFindTheSolidBodyUnderTheAskedPoint)
{
    // The box spans (2.5..3.5, 1.5..2.5); the mouse's asker converts it through a camera first.
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("Box", 3, 2))));
    EXPECT_TRUE(Physics().BodiesAtPoint({40, 30}).empty()) << "a pixel position taken as it is misses";
    // The point lies near the box's upper right corner, so it is found only if the box's extent is
    // tested and not just its centre.
    EXPECT_THAT(Physics().BodiesAtPoint({3.4f, 2.3f}), testing::ElementsAre(BodyOf("Space_1/Box")->body));
    EXPECT_TRUE(Physics().SensorBodiesAtPoint({3.4f, 2.3f}).empty());
    EXPECT_TRUE(Physics().BodiesAtPoint({7.8f, 4.7f}).empty()) << "(7.8, 4.7) is off the box";
}

namespace
{
// Minimal zone that hands out whatever rigidbody the test sets, without owning it; null stands for
// a zone that has no body.
class Zone : public INoDrawZone
{
  public:
    const Rigidbody* ZoneRigidbody() const override { return rigidbody; }
    const Rigidbody* rigidbody = nullptr;
};
} // namespace

TEST_F(PhysicsManagerTest, NoDrawZonesAreFoundThroughTheirRigidbodyWhateverTheSensorFlag)
{
    LoadScene(SceneXml(SpaceXml("Space_1", ObjectXml("Zone", TransformXml(0, 0) + RigidbodyXml(true) +
                                                                 Boxes(BoxEntry(0, 0, 4, 4, 0, 1, true))))));
    Zone withBody;
    Zone withoutBody;
    withBody.rigidbody = BodyOf("Space_1/Zone");
    // The zone without a rigidbody is registered first, so the query has to pass over it to reach
    // the one that matches.
    Physics().AddNoDrawZone(&withoutBody);
    Physics().AddNoDrawZone(&withBody);
    EXPECT_THAT(Physics().NoDrawZonesAtPoint({1, 1}), testing::ElementsAre(withBody.rigidbody->body));
    EXPECT_TRUE(Physics().NoDrawZonesAtPoint({3, 3}).empty());
    Physics().RemoveNoDrawZone(&withBody);
    // Removing a zone that is no longer listed, or null, changes nothing, so the bodiless zone is
    // the one still counted.
    Physics().RemoveNoDrawZone(&withBody);
    Physics().RemoveNoDrawZone(nullptr);
    EXPECT_EQ(Physics().noDrawZones.size(), 1u);
    // The zones are locals, so the last one is taken out before it goes out of scope; otherwise
    // the manager would keep a dangling pointer into teardown.
    Physics().RemoveNoDrawZone(&withoutBody);
}

TEST_F(PhysicsManagerTest, FindBodyAtSkipsTheExcludedBody)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("A", 0, 0) + Crate("B", 0.2f, 0))));
    b2Body* a = BodyOf("Space_1/A")->body;
    b2Body* b = BodyOf("Space_1/B")->body;
    // A covers x from -0.5 to 0.5 and B from -0.3 to 0.7, so both contain 0.1. With nothing
    // excluded the earlier body wins, and excluding it uncovers the other.
    EXPECT_EQ(Physics().FindBodyAt({0.1f, 0}, nullptr), a) << "creation order";
    EXPECT_EQ(Physics().FindBodyAt({0.1f, 0}, a), b);
    EXPECT_EQ(Physics().FindBodyAt({5, 5}, nullptr), nullptr);
}

TEST_F(PhysicsManagerTest, RemovingARigidbodySwapsTheLastIntoItsPlace)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("A", 0, 0) + Crate("B", 3, 0) + Crate("C", 6, 0))));
    Rigidbody* a = BodyOf("Space_1/A");
    Rigidbody* c = BodyOf("Space_1/C");
    ASSERT_EQ(Physics().rigidbodies.size(), 3u);
    Physics().RemoveRigidbody(a);
    // The list A, B, C becomes C, B: the order of rigidbodies is not kept across a removal, so no
    // index or order may be relied on afterwards.
    EXPECT_EQ(Physics().rigidbodies.front(), c);
    // A is already off the list, so a second removal must not take out whatever now fills its
    // slot.
    Physics().RemoveRigidbody(a);
    Physics().RemoveRigidbody(nullptr);
    EXPECT_EQ(Physics().rigidbodies.size(), 2u);
}

TEST_F(PhysicsManagerTest, ObjectDeletedWithoutShutdownLeavesTheQueries)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("A", 0, 0))));
    GameObject* a = Find("Space_1/A");
    a->SetOwner(nullptr);
    Factory::Instance()->DestroyNow(a);
    EXPECT_TRUE(Physics().rigidbodies.empty());
    EXPECT_TRUE(Physics().BodiesAtPoint({0, 0}).empty());
    EXPECT_EQ(Physics().GetWorld()->LiveBodyCount(), 0u);
    // Stepping would reach the destroyed rigidbody if the manager still listed it.
    Step(2);
}

TEST_F(PhysicsManagerTest, CreateBodyObjectPlacesABodyWithOneFixtureInTheFirstSpace)
{
    // Two spaces are needed to show that the new object goes to the first one.
    LoadScene(SceneXml(SpaceXml("Space_1", "") + SpaceXml("Space_2", "")));
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2BodyDef record;
    record.type = b2_staticBody;
    record.position.Set(4, 5);
    // The angle is set in the record alone and not in the pose, so the 0.5 read back below can
    // only have come from the record.
    record.angle = 0.5f;
    Transform2D pose;
    pose.translateX = 4;
    pose.translateY = 5;
    GameObject* object = Physics().GetWorld()->CreateBodyObject(pose, box, record);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->owner, Engine::Scene::Instance()->spaces.front());
    b2Body* body = object->GetComponent<Rigidbody>()->body;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr);
    // The caller passes just a shape, so the density is chosen by CreateBodyObject; Box2D's own
    // default would be 0.
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 0.5f);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetFriction(), 0.2f);

    b2PolygonShape flat;
    // A polygon needs at least three vertices, so a count of two makes the shape unusable.
    flat.m_count = 2;
    EXPECT_EQ(Physics().GetWorld()->CreateBodyObject(pose, flat, record), nullptr)
        << "an unusable shape is refused";
}

TEST_F(PhysicsManagerTest, DestroyingTheWorldFirstLeavesComponentsWithoutBodies)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("A", 0, 0) + Ground())));
    Rigidbody* a = BodyOf("Space_1/A");
    World* world = Physics().GetWorld();
    // The world goes before the components that point into it, so it has to clear their body
    // pointers; the Rigidbody itself lives on with a null body.
    world->Destroy();
    EXPECT_EQ(Physics().GetWorld(), nullptr);
    EXPECT_EQ(a->body, nullptr);
    // Updating without a world must do nothing, even though rigidbodies still exist.
    Step(3);
    // Deleting the scene afterwards touches no Box2D object.
    Engine::Scene::Instance()->Shutdown();
    Factory::Instance()->Update();
    // Brings the shared scene back up after the shutdown above, so that the fixture's teardown
    // does not start from one already shut down.
    Engine::Scene::Instance()->Initialize();
}

} // namespace Testing
