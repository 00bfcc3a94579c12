/*
 * Loads scenes from XML and checks that a rigidbody component and its Box2D body stay in step
 * through placement, teleporting, saving, re-reading, cloning and destruction. The object's
 * transform is local to its parent while the body lives in world space, so poses are converted
 * when the body is created and back again when the world steps. Destroying a rigidbody has two
 * stages: the body leaves the world at once, and the component is deleted and announced at a later
 * Factory::Update. Colliders hold pointers to fixtures that die with the body, so several tests
 * check that these are cleared.
 */
#include "PhysicsFixture.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SetTransformEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyDestroyedEvent.h"
#include "engine/physics/World.h"
#include "engine/serialization/XMLSerializer.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <cmath>

using namespace Engine;
using namespace Testing::PhysicsXml;

namespace Testing
{

namespace
{
constexpr float HalfPi = 1.5707964f;

// Keeps the announced pointers for comparison by address; they must not be followed once the
// component is deleted. A registered log has to be unregistered before it goes out of scope,
// because the event handler is given its address.
struct DestroyedLog
{
    void On(const RigidbodyDestroyedEvent& e) { seen.push_back(e.rigidbody); }
    std::vector<Rigidbody*> seen;
};

// Serializes the component into a child element and returns the whole document, which is why
// callers look for substrings and not for an exact text.
std::string Written(Component& component)
{
    XMLSerializer writer(ISerializer::Writing);
    component.Serialize(*writer.CreateChild("C"));
    return writer.ToText();
}
} // namespace

class RigidbodyTest : public PhysicsTest
{
};

TEST_F(RigidbodyTest, ChildPoseIsExpressedInTheRotatedScaledParentFrame)
{
    // The child starts at local (3, 3), away from the expected result, so the final values can
    // come from nothing but the teleported body.
    LoadScene(
        SceneXml(SpaceXml("Space_1", ObjectXml("Parent", TransformXml(5, 5, 90, 2, 2),
                                               ObjectXml("Child", TransformXml(3, 3) + RigidbodyXml(true) +
                                                                      Boxes(BoxEntry(0, 0, 1, 1)))))));
    Rigidbody* rb = BodyOf("Space_1/Parent/Child");
    ASSERT_NE(rb, nullptr);
    // Teleport the body to parent translation + (0, 2), turned by 90 degrees + 0.3 rad.
    Transform2D target;
    target.translateX = 5;
    target.translateY = 7;
    target.rotation = HalfPi + 0.3f;
    // The event goes to this rigidbody alone, and its pose is in world space.
    EventHandler::Instance()->SendTo(SetTransformEvent(target), rb);
    EXPECT_FLOAT_EQ(rb->body->GetPosition().y, 7.0f) << "the teleport moves the body at once";
    // The step writes the body's pose back into the local transform. The offset from the parent is
    // (0, 2); turning it back by 90 degrees gives (2, 0), and dividing by the scale 2 gives (1,
    // 0). The angle left after taking off the parent's 90 degrees is 0.3.
    Step(1);
    const Transform2D& local = Find("Space_1/Parent/Child")->GetComponent<TransformComp>()->local;
    EXPECT_NEAR(local.translateX, 1.0f, 1e-5f);
    EXPECT_NEAR(local.translateY, 0.0f, 1e-5f);
    EXPECT_NEAR(local.rotation, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(local.scaleX, 1.0f) << "the scale is not touched";
}

TEST_F(RigidbodyTest, ChildBodyStartsAtItsWorldPlacement)
{
    LoadScene(
        SceneXml(SpaceXml("Space_1", ObjectXml("Parent", TransformXml(5, 5, 90, 2, 2),
                                               ObjectXml("Child", TransformXml(1, 0) + RigidbodyXml(true) +
                                                                      Boxes(BoxEntry(0, 0, 1, 1)))))));
    // The opposite direction: local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0,
    // 2) and moved by (5, 5) to (5, 7). The child has no turn of its own, so its body takes the
    // parent's angle.
    const b2Body* body = BodyOf("Space_1/Parent/Child")->body;
    EXPECT_NEAR(body->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(body->GetPosition().y, 7.0f, 1e-5f);
    EXPECT_NEAR(body->GetAngle(), HalfPi, 1e-5f);
    // Stepping converts the pose back to local space, and the round trip must not shift a body
    // that does not move.
    Step(5);
    const Transform2D& local = Find("Space_1/Parent/Child")->GetComponent<TransformComp>()->local;
    EXPECT_NEAR(local.translateX, 1.0f, 1e-5f) << "a static child keeps its place";
    EXPECT_NEAR(local.translateY, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ParentScaledToZeroLeavesNoNaNInTheChild)
{
    // The parent's x scale is 0, so world x cannot be divided back into a local x; a plain
    // division would give infinity or NaN. The y scale is 1, so the fall must still show in the
    // child's local y.
    LoadScene(
        SceneXml(SpaceXml("Space_1", ObjectXml("Parent", TransformXml(0, 0, 0, 0, 1),
                                               ObjectXml("Child", TransformXml(1, 2) + RigidbodyXml(false) +
                                                                      Boxes(BoxEntry(0, 0, 1, 1)))))));
    Step(10);
    const Transform2D& local = Find("Space_1/Parent/Child")->GetComponent<TransformComp>()->local;
    EXPECT_TRUE(std::isfinite(local.translateX));
    EXPECT_TRUE(std::isfinite(local.translateY));
    EXPECT_LT(local.translateY, 2.0f);
}

TEST_F(RigidbodyTest, MassFromTheFileIsIgnoredAndTheComputedMassIsWritten)
{
    LoadScene(
        SceneXml(SpaceXml("Space_1", ObjectXml("Box", TransformXml(0, 0) + RigidbodyXml(false, 1.0f, true) +
                                                          Boxes(BoxEntry(0, 0, 2, 1, 0, 1.5f))))));
    Rigidbody* rb = BodyOf("Space_1/Box");
    // Width 2 times height 1 times the collider's density 1.5 gives 3, with the rigidbody's own
    // density factor at 1.
    EXPECT_FLOAT_EQ(rb->body->GetMass(), 3.0f);
    const std::string text = Written(*rb);
    EXPECT_THAT(text, testing::HasSubstr("<Mass value=\"3.000000\"/>"));
    EXPECT_THAT(text, testing::HasSubstr("<Static_body value=\"false\"/>"));
    EXPECT_THAT(text, testing::HasSubstr("<Fix_rotation value=\"true\"/>"));
    // The id written is the component's current one.
    EXPECT_THAT(text, testing::HasSubstr("<PrevID value=\"" + std::to_string(rb->id) + "\"/>"));
}

TEST_F(RigidbodyTest, PlayerRigidbodySaysHello)
{
    // The object has a rigidbody but no collider, and the greeting is looked for anywhere in the
    // captured log.
    LoadScene(SceneXml(SpaceXml("Space_1", ObjectXml("Player", TransformXml(0, 0) + RigidbodyXml(false)))));
    EXPECT_THAT(Log(), testing::HasSubstr("hello\n"));
}

TEST_F(RigidbodyTest, DestroyRemovesTheBodyAtOnceAndAnnouncesTheDeletion)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("Box", 0, 0))));
    DestroyedLog log;
    // Must be paired with the Unregister below, as log is a local object.
    EventHandler::Instance()->Register(&log, &DestroyedLog::On);
    Rigidbody* rb = BodyOf("Space_1/Box");
    World* world = PhysicsManager::Instance()->GetWorld();
    ASSERT_EQ(world->LiveBodyCount(), 1u);
    // The component can still be read after this call, until the Factory deletes it. The next
    // checks depend on that.
    rb->Destroy();
    EXPECT_EQ(rb->body, nullptr);
    EXPECT_EQ(world->LiveBodyCount(), 0u);
    EXPECT_TRUE(log.seen.empty()) << "deletion waits for the next frame";
    Step(2);
    Factory::Instance()->Update();
    // Exactly one announcement, for this rigidbody. From here on rb is just an address to compare
    // and must not be dereferenced.
    EXPECT_THAT(log.seen, testing::ElementsAre(rb));
    EventHandler::Instance()->Unregister(&log, &DestroyedLog::On);
    // The collider left behind on the object has no fixture to destroy any more.
    auto* collider = Find("Space_1/Box")->GetComponent<ColliderBox>();
    ASSERT_NE(collider, nullptr);
    ASSERT_FALSE(collider->Entries().empty());
    EXPECT_EQ(collider->Entries().front().fixture, nullptr);
    // The object now holds a collider without a body, and its teardown has to cope with the null
    // fixture.
    Find("Space_1/Box")->Destroy();
    Factory::Instance()->Update();
    EXPECT_EQ(Find("Space_1/Box"), nullptr);
    EXPECT_EQ(world->LiveBodyCount(), 0u);
}

TEST_F(RigidbodyTest, ReadingARigidbodyAgainReplacesItsBody)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("Box", 0, 4))));
    Rigidbody* rb = BodyOf("Space_1/Box");
    World* world = PhysicsManager::Instance()->GetWorld();
    XMLSerializer reader(ISerializer::Reading);
    // The text describes a static body, while the one loaded with the scene is dynamic. The change
    // of type proves that a new body was built.
    const std::string again = "<root>" + RigidbodyXml(true) + "</root>";
    ASSERT_TRUE(reader.LoadText(again.data(), again.size()));
    // Reading into a live component has to destroy the old body first, or the world would count
    // two.
    rb->Deserialize(*reader.GetChild(nullptr));
    EXPECT_EQ(world->LiveBodyCount(), 1u) << "the old body is gone";
    ASSERT_NE(rb->body, nullptr);
    EXPECT_EQ(rb->body->GetType(), b2_staticBody);
    EXPECT_NEAR(rb->body->GetPosition().y, 4.0f, 1e-5f) << "the new body takes the object's pose";
    // Box2D frees the fixtures along with their body, so a pointer kept here would dangle.
    EXPECT_EQ(Find("Space_1/Box")->GetComponent<ColliderBox>()->Entries().front().fixture, nullptr)
        << "the collider forgot the fixture that went with the old body";
    Step(3);
}

TEST_F(RigidbodyTest, CloneCopiesTheBodyStateAndCollidersFollowTheCopy)
{
    // The rigidbody's density 2 and the collider's density 3 multiply, which gives the fixture
    // density of 6 checked below.
    LoadScene(SceneXml(SpaceXml("Space_1", ObjectXml("Box", TransformXml(1, 2) + RigidbodyXml(false, 2.0f) +
                                                                Boxes(BoxEntry(0, 0, 1, 1, 0, 3.0f))))));
    Rigidbody* rb = BodyOf("Space_1/Box");
    // The velocity is set on the live body and is not in the XML, so finding it on the copy shows
    // that the state comes from the source's body.
    rb->body->SetLinearVelocity(b2Vec2(4, 5));
    GameObject* copy = Find("Space_1/Box")->CloneObject();
    ASSERT_NE(copy, nullptr);
    auto* copyBody = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(rb->lastClone, copyBody);
    ASSERT_NE(copyBody->body, nullptr);
    EXPECT_NE(copyBody->body, rb->body);
    EXPECT_FLOAT_EQ(copyBody->body->GetLinearVelocity().x, 4.0f);
    EXPECT_FLOAT_EQ(copyBody->body->GetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(copyBody->density, 2.0f);
    // The fixture has to hang on the copy's body. The cloned collider must therefore attach to the
    // cloned rigidbody and not to the source's.
    const b2Fixture* f = copyBody->body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->GetDensity(), 6.0f);
    copy->Initialize();
    Step(1);
    // The source no longer refers to a copy that is gone.
    copy->Destroy();
    Factory::Instance()->Update();
    // Ask IsLive before following lastClone, since the copy it named can be deleted while the
    // source lives on.
    EXPECT_FALSE(PhysicsManager::Instance()->IsLive(rb->lastClone)) << "the copy it remembers is known to be gone";
    // Clones the collider by itself, without a rigidbody clone beside it. It must stay unattached
    // and not pick up the deleted copy that the source rigidbody made earlier. It belongs to no
    // object, so the test deletes it.
    auto* lone =
        static_cast<ColliderBox*>(Find("Space_1/Box")->GetComponent<ColliderBox>()->CloneComponent());
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->rigidbody, nullptr);
    delete lone;
}

} // namespace Testing
