/*
 * Loads small XML scenes holding crates and a pin object, steps the physics world and looks at the
 * Box2D joint that the pin's RevoluteJoint component made. What lies under the pin decides the
 * result: one body is held to a static anchor body that the component owns, two bodies are joined
 * to each other, and none or three give no joint. Later tests cover limits, motor, serialization
 * and cloning. The last ones destroy pins, crates, world and scene in different orders and count
 * the bodies left, since joint, bodies and component can each go first.
 */
#include "PhysicsFixture.h"

#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/serialization/XMLSerializer.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <cmath>
#include <memory>

using namespace Engine;
using namespace Testing::PhysicsXml;

namespace Testing
{

namespace
{
// Writes the same x and y into the object's transform and into JointPosition, so the pin and its
// anchor start at one point. The default keys turn limit and motor off, which leaves the joint
// free to turn.
std::string Pin(float x, float y,
                const std::string& keys = "<RotationLimit value=\"false\"/><EnableMotor value=\"false\"/>")
{
    return ObjectXml("Pin", TransformXml(x, y) + "<Engine::RevoluteJoint><JointPosition x=\"" + F(x) +
                                "\" y=\"" + F(y) + "\"/>" + keys + "</Engine::RevoluteJoint>");
}

// A long flat body: pinned near one end, its weight has a long lever arm and it swings clearly.
std::string Plank(const std::string& name, float x, float y)
{
    return ObjectXml(name, TransformXml(x, y) + RigidbodyXml(false) + Boxes(BoxEntry(0, 0, 2, 0.2f)));
}

// Dereferences the manager's pointer unchecked, so it may be called only while a world exists.
World& TheWorld()
{
    return *PhysicsManager::Instance()->GetWorld();
}
} // namespace

class RevoluteJointTest : public PhysicsTest
{
};

TEST_F(RevoluteJointTest, PinOverOneCrateHoldsItToTheWorldAndItSwings)
{
    // The pin sits up and to the right of the crate's centre at (0, 5). Hung from an off-centre
    // point, the crate is turned by gravity.
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("Crate", 0, 5) + Pin(0.4f, 5.4f))));
    auto* joint = Find("Space_1/Pin")->GetComponent<RevoluteJoint>();
    ASSERT_NE(joint->joint, nullptr);
    EXPECT_TRUE(joint->ownsAnchor);
    EXPECT_EQ(joint->bodyA, BodyOf("Space_1/Crate")->body);
    EXPECT_EQ(joint->bodyB->GetType(), b2_staticBody);
    b2Body* crate = joint->bodyA;
    // The pinned point is taken in the crate's own frame before stepping. Converted back to world
    // coordinates afterwards, it must still be (0.4, 5.4), however far the crate has turned.
    const b2Vec2 local = crate->GetLocalPoint(b2Vec2(0.4f, 5.4f));
    Step(60);
    const b2Vec2 pinned = crate->GetWorldPoint(local);
    EXPECT_NEAR(pinned.x, 0.4f, 0.01f);
    EXPECT_NEAR(pinned.y, 5.4f, 0.01f);
    EXPECT_GT(std::abs(crate->GetAngle()), 0.1f) << "the crate swings around the pin";
    const TransformComp* t = Find("Space_1/Pin")->GetComponent<TransformComp>();
    EXPECT_NEAR(t->local.translateX, 0.4f, 0.01f) << "the pin object follows its anchor";
}

TEST_F(RevoluteJointTest, PinOverTwoBodiesJoinsThem)
{
    // The pin at x = 0.4 lies midway between the crate centres at 0 and 0.8, where both crates
    // cover it.
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("A", 0, 5) + Crate("B", 0.8f, 5) + Pin(0.4f, 5))));
    auto* joint = Find("Space_1/Pin")->GetComponent<RevoluteJoint>();
    ASSERT_NE(joint->joint, nullptr);
    EXPECT_FALSE(joint->ownsAnchor);
    b2Body* a = BodyOf("Space_1/A")->body;
    b2Body* b = BodyOf("Space_1/B")->body;
    EXPECT_EQ(joint->bodyA, a);
    EXPECT_EQ(joint->bodyB, b);
    Step(60);
    // With two bodies found there is no static anchor, so nothing holds the pair at its starting
    // height of 5.
    EXPECT_LT(a->GetPosition().y, 3.5f) << "the pair falls";
    // Each body carries its own anchor point. The two coincide in the world only while the joint
    // holds.
    EXPECT_NEAR(b2Distance(joint->joint->GetAnchorA(), joint->joint->GetAnchorB()), 0.0f, 0.01f);
}

TEST_F(RevoluteJointTest, PinOverNothingOrThreeBodiesJoinsNothing)
{
    // The pin starts at (9, 9), away from the crates, so loading finds no body under it.
    LoadScene(SceneXml(
        SpaceXml("Space_1", Pin(9, 9) + Crate("A", 0, 0) + Crate("B", 0.5f, 0) + Crate("C", 0.25f, 0.5f))));
    auto* empty = Find("Space_1/Pin")->GetComponent<RevoluteJoint>();
    EXPECT_EQ(empty->joint, nullptr);
    // (0.25, 0.25) is 0.25 off the centres of A and B on both axes, and 0.25 below the centre of
    // C, so all three cover it. The joint is then asked for by hand, because the attempt made at
    // load is over.
    empty->transform->local.translateX = 0.25f;
    empty->transform->local.translateY = 0.25f;
    empty->CreateJoint();
    EXPECT_EQ(empty->joint, nullptr);
    EXPECT_FALSE(empty->ownsAnchor);
    // Just the three crates count: neither refused attempt left an anchor body behind.
    EXPECT_EQ(TheWorld().LiveBodyCount(), 3u);
}

class JointLimitTest : public PhysicsTest, public testing::WithParamInterface<bool>
{
};

// The plank's centre is to the right of the pin at -0.9, so gravity turns it clockwise. Box2D
// counts that as a negative angle, and it is therefore the lower limit that stops the swing.
TEST_P(JointLimitTest, LimitOfFortyFiveDegreesHoldsTheSwing)
{
    const bool limited = GetParam();
    const std::string keys = limited ? "<RotationLimit value=\"true\"/><LowerAngle value=\"-45\"/>"
                                       "<UpperAngle value=\"45\"/><EnableMotor value=\"false\"/>"
                                     : "<RotationLimit value=\"false\"/><EnableMotor value=\"false\"/>";
    LoadScene(SceneXml(SpaceXml("Space_1", Plank("Plank", 0, 5) + Pin(-0.9f, 5, keys))));
    auto* joint = Find("Space_1/Pin")->GetComponent<RevoluteJoint>();
    ASSERT_NE(joint->joint, nullptr);
    const b2Body* plank = BodyOf("Space_1/Plank")->body;
    // Keeps the furthest angle of the whole run, because the plank may have swung back by the last
    // step.
    float lowest = 0.0f;
    for (int i = 0; i < 120; ++i)
    {
        Step(1);
        lowest = std::min(lowest, plank->GetAngle());
    }
    if (limited)
    {
        // -45 degrees is -0.785398 radians, and 0.02 allows for solver slack. The second bound,
        // -0.7, keeps a plank that hardly moved from passing.
        EXPECT_GT(lowest, -0.785398f - 0.02f) << "the plank stops at -45 degrees";
        EXPECT_LT(lowest, -0.7f) << "and reaches it";
    }
    else
    {
        // -1.4 radians is about -80 degrees, well beyond the limit of the other case and close to
        // hanging straight down at -1.57.
        EXPECT_LT(lowest, -1.4f) << "without the limit it swings down";
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, JointLimitTest, testing::Bool());

TEST_F(RevoluteJointTest, MotorTurnsThePinnedCrate)
{
    // The pin goes through the crate's centre, so gravity has no lever arm and the motor alone
    // sets the spin.
    LoadScene(SceneXml(SpaceXml(
        "Space_1", Crate("Crate", 0, 5) + Pin(0, 5,
                                              "<RotationLimit value=\"false\"/><EnableMotor value=\"true\"/>"
                                              "<MaxMotorTorque value=\"1000\"/><MotorSpeed value=\"2\"/>"))));
    Step(30);
    EXPECT_NEAR(std::abs(BodyOf("Space_1/Crate")->body->GetAngularVelocity()), 2.0f, 0.05f);
}

TEST_F(RevoluteJointTest, JointKeysAreWrittenAsRead)
{
    // The limits are given in reverse, 30 below and -30 above; after reading, lowerAngle is -30.
    LoadScene(SceneXml(SpaceXml(
        "Space_1", Crate("Crate", 0, 5) + Pin(0, 5,
                                              "<RotationLimit value=\"true\"/><LowerAngle value=\"30\"/>"
                                              "<UpperAngle value=\"-30\"/><EnableMotor value=\"false\"/>"))));
    auto* joint = Find("Space_1/Pin")->GetComponent<RevoluteJoint>();
    EXPECT_FLOAT_EQ(joint->lowerAngle, -30.0f) << "limits in the wrong order are swapped";
    XMLSerializer writer(ISerializer::Writing);
    joint->Serialize(*writer.CreateChild("J"));
    const std::string text = writer.ToText();
    EXPECT_THAT(text, testing::HasSubstr("<JointPosition x=\"0.000000\" y=\"5.000000\"/>"));
    EXPECT_THAT(text, testing::HasSubstr("<LowerAngle value=\"-30.000000\"/>"));
    // With the motor off its speed is left out of the text.
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("MotorSpeed")));
}

// A copy (the editor's duplicate) is the same pin: its anchor, limits and motor, not a pin at the
// origin that turns freely.
TEST_F(RevoluteJointTest, ACopyKeepsTheAnchorTheLimitsAndTheMotor)
{
    // The limits -20 and 35 differ in size as well as sign, so a copy that swapped or mirrored
    // them would fail.
    LoadScene(
        SceneXml(SpaceXml("Space_1", Crate("Crate", 0, 5) +
                                         Pin(0.4f, 5.4f,
                                             "<RotationLimit value=\"true\"/><LowerAngle value=\"-20\"/>"
                                             "<UpperAngle value=\"35\"/><EnableMotor value=\"true\"/>"
                                             "<MaxMotorTorque value=\"500\"/><MotorSpeed value=\"1.5\"/>"))));
    auto* joint = Find("Space_1/Pin")->GetComponent<RevoluteJoint>();
    // The clone comes back as a raw Component pointer that the caller must delete; the unique_ptr
    // does so.
    std::unique_ptr<Component> copied(joint->CloneComponent());
    auto* copy = dynamic_cast<RevoluteJoint*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->position.x, 0.4f);
    EXPECT_FLOAT_EQ(copy->position.y, 5.4f);
    EXPECT_TRUE(copy->rotationLimit);
    EXPECT_FLOAT_EQ(copy->lowerAngle, -20.0f);
    EXPECT_FLOAT_EQ(copy->upperAngle, 35.0f);
    EXPECT_TRUE(copy->enableMotor);
    EXPECT_FLOAT_EQ(copy->maxMotorTorque, 500.0f);
    EXPECT_FLOAT_EQ(copy->motorSpeed, 1.5f);
}

TEST_F(RevoluteJointTest, DestroyingThePinnedCrateLeavesTheJointComponentAlive)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("Crate", 0, 5) + Pin(0.4f, 5.4f))));
    auto* joint = Find("Space_1/Pin")->GetComponent<RevoluteJoint>();
    Find("Space_1/Crate")->Destroy();
    Factory::Instance()->Update();
    EXPECT_EQ(Find("Space_1/Pin")->GetComponent<RevoluteJoint>(), joint);
    // Box2D destroys a body's joints along with the body, so the component must drop its pointer
    // or it would later use a freed joint.
    EXPECT_EQ(joint->joint, nullptr);
    Step(10);
    Find("Space_1/Pin")->Destroy();
    Factory::Instance()->Update();
    EXPECT_EQ(TheWorld().LiveBodyCount(), 0u) << "the anchor went with the component";
}

// Which side goes first in the teardown test. WholeScene destroys nothing by hand and leaves it
// all to the scene's shutdown.
enum class Order
{
    JointFirst,
    BodiesFirst,
    WorldFirst,
    WholeScene,
};

class JointTeardownTest : public PhysicsTest, public testing::WithParamInterface<Order>
{
};

TEST_P(JointTeardownTest, NoBodyOrJointIsDestroyedTwice)
{
    // Both kinds of joint are present: Pin joins A and B, while Pin2 lies over C alone. Pin2 has
    // no keys at all and still gets its joint from where it stands.
    LoadScene(SceneXml(
        SpaceXml("Space_1", Crate("A", 0, 5) + Crate("B", 0.8f, 5) + Pin(0.4f, 5) + Crate("C", 5, 5) +
                                ObjectXml("Pin2", TransformXml(5.2f, 5.2f) + "<Engine::RevoluteJoint/>"))));
    ASSERT_NE(Find("Space_1/Pin")->GetComponent<RevoluteJoint>()->joint, nullptr);
    ASSERT_NE(Find("Space_1/Pin2")->GetComponent<RevoluteJoint>()->joint, nullptr);
    Step(5);
    switch (GetParam())
    {
    case Order::JointFirst:
        Find("Space_1/Pin")->Destroy();
        Find("Space_1/Pin2")->Destroy();
        Factory::Instance()->Update();
        Find("Space_1/A")->Destroy();
        Find("Space_1/C")->Destroy();
        break;
    case Order::BodiesFirst:
        Find("Space_1/A")->Destroy();
        Find("Space_1/B")->Destroy();
        Find("Space_1/C")->Destroy();
        Factory::Instance()->Update();
        // Steps while both pin components outlive the bodies they were joined to.
        Step(2);
        Find("Space_1/Pin")->Destroy();
        Find("Space_1/Pin2")->Destroy();
        break;
    case Order::WorldFirst:
        // The world goes while the components and their objects still exist; they are torn down
        // afterwards by the shared steps below.
        TheWorld().Destroy();
        Step(2);
        break;
    case Order::WholeScene:
        break;
    }
    Factory::Instance()->Update();
    Step(2);
    Engine::Scene::Instance()->Shutdown();
    Factory::Instance()->Update();
    Engine::Scene::Instance()->Initialize();
    // The pointer is tested here instead of calling TheWorld, which would dereference null if no
    // world is left.
    if (World* world = PhysicsManager::Instance()->GetWorld())
    {
        EXPECT_EQ(world->LiveBodyCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, JointTeardownTest,
                         testing::Values(Order::JointFirst, Order::BodiesFirst, Order::WorldFirst,
                                         Order::WholeScene));

} // namespace Testing
