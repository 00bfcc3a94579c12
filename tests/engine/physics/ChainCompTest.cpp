/*
 * Builds ropes of jointed bodies from lists of points and checks how they are linked, when a joint
 * tears and how they are taken down. MakeChain puts a rope into the first space of the loaded
 * scene, so a scene has to be loaded before it is called. Breaking is provoked either by moving a
 * link by hand or by hanging a heavy weight on the rope. The teardown tests destroy an end body or
 * the whole world before the rope, and the last test covers the separate Chain builder.
 */
#include "PhysicsFixture.h"

#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/Chain.h"
#include "engine/physics/ChainComp.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

using namespace Engine;
using namespace Testing::PhysicsXml;

namespace Testing
{

namespace
{
// The box is 0.4 on a side and so reaches 0.2 from the centre. Rope ends placed 0.1 from a post's
// centre lie inside it.
std::string Post(const std::string& name, float x, float y)
{
    return ObjectXml(name, TransformXml(x, y) + RigidbodyXml(true) + Boxes(BoxEntry(0, 0, 0.4f, 0.4f)));
}
} // namespace

class ChainCompTest : public PhysicsTest
{
  protected:
    /// A chain object along the points, built (initialised) in the first space.
    ChainComp* MakeChain(const std::vector<Vec2>& points, b2Body* start = nullptr, b2Body* end = nullptr)
    {
        // Points and end bodies are filled in before Initialize, which builds the links from them.
        // A null end body leaves that end of the rope loose.
        GameObject* object = Factory::Instance()->CreateGameObject("Rope");
        Factory::Instance()->AddComponent<TransformComp>(object);
        auto* chain = Factory::Instance()->AddComponent<ChainComp>(object);
        chain->points = points;
        chain->startBody = start;
        chain->endBody = end;
        // From here on the space holds the object, so the tests do not delete it themselves.
        Engine::Scene::Instance()->spaces.front()->AddChild(object);
        object->Initialize();
        return chain;
    }
    /// Pins every link where it is (joints between static bodies are not solved, so a stretch stays),
    /// then drags one link away and steps once: exactly that link's joints are overstretched.
    void Yank(ChainComp* chain, size_t moved)
    {
        // The links stay static afterwards, so a second call on the same rope starts from the
        // positions the first one left.
        for (size_t i = 0; i < chain->links.size(); ++i)
            chain->links[i].body->SetType(b2_staticBody);
        b2Body* body = chain->links[moved].body;
        // SetTransform places the body directly, without moving its neighbours along, so the gap
        // is there when the step looks at it.
        body->SetTransform(body->GetPosition() + b2Vec2(0, 2), body->GetAngle());
        Step(1);
    }
    // Counts each joint at the link that follows it. A joint from the last link to an end body is
    // therefore left out and has to be checked through nextJoint.
    static size_t JointCount(const ChainComp* chain)
    {
        size_t count = 0;
        for (const ChainComp::Link& link : chain->links)
            count += (link.previousJoint ? 1 : 0);
        return count;
    }
};

TEST_F(ChainCompTest, LinksAreJoinedInOrderWithRestDistances)
{
    LoadScene(SceneXml(SpaceXml("Space_1", "")));
    ChainComp* chain = MakeChain({{0, 5}, {1, 5}, {2, 5}, {3, 5}});
    // Four points give three links, one between each pair of neighbours.
    ASSERT_EQ(chain->links.size(), 3u);
    EXPECT_EQ(chain->links[0].previousJoint, nullptr);
    // A rest distance of -1 marks a side without a joint.
    EXPECT_EQ(chain->links[0].restToPrevious, -1.0f);
    // Neighbours share one joint: it is the next joint of one link and the previous joint of the
    // other.
    EXPECT_EQ(chain->links[0].nextJoint, chain->links[1].previousJoint);
    EXPECT_EQ(chain->links[1].nextJoint, chain->links[2].previousJoint);
    EXPECT_EQ(chain->links[2].nextJoint, nullptr);
    // The links are 1 long and joined at their ends, so the centre of a link is 0.5 from each
    // joint.
    EXPECT_FLOAT_EQ(chain->links[1].restToPrevious, 0.5f);
    EXPECT_FLOAT_EQ(chain->links[1].restToNext, 0.5f);
    const b2Body* link = chain->links[1].body;
    // The middle link runs from x = 1 to x = 2.
    EXPECT_FLOAT_EQ(link->GetPosition().x, 1.5f);
    EXPECT_EQ(PhysicsLink::BodyObject(link), chain->owner);
    const auto* box = static_cast<const b2PolygonShape*>(link->GetFixtureList()->GetShape());
    // Vertex 2 of the box lies on its upper side, so its y is half the thickness.
    EXPECT_NEAR(box->m_vertices[2].y, ChainComp::LinkHalfThickness, 1e-6f);
    Step(30);
    EXPECT_EQ(JointCount(chain), 2u) << "a loose rope falls in one piece";
    EXPECT_LT(link->GetPosition().y, 4.5f);
}

TEST_F(ChainCompTest, ChainHangsBetweenTwoPostsWithoutBreaking)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Post("Left", 0, 5) + Post("Right", 3, 5))));
    b2Body* left = BodyOf("Space_1/Left")->body;
    b2Body* right = BodyOf("Space_1/Right")->body;
    ChainComp* chain =
        MakeChain({{0.1f, 5}, {0.6f, 5}, {1.1f, 5}, {1.6f, 5}, {2.1f, 5}, {2.6f, 5}, {2.9f, 5}}, left, right);
    ASSERT_EQ(chain->links.size(), 6u);
    EXPECT_NE(chain->links.front().previousJoint, nullptr);
    EXPECT_NE(chain->links.back().nextJoint, nullptr);
    Step(120);
    // One joint to the left post and five between the six links. The joint to the right post is
    // checked on its own below.
    EXPECT_EQ(JointCount(chain), 6u);
    EXPECT_NE(chain->links.back().nextJoint, nullptr);
}

TEST_F(ChainCompTest, TwoLinkChainNeverBreaks)
{
    LoadScene(SceneXml(SpaceXml("Space_1", "")));
    ChainComp* chain = MakeChain({{0, 5}, {1, 5}, {2, 5}});
    // Each link is pulled away in turn, so the single joint is stretched twice and still has to
    // hold.
    Yank(chain, 1);
    Yank(chain, 0);
    EXPECT_NE(chain->links[1].previousJoint, nullptr);
}

TEST_F(ChainCompTest, ThreeLinkChainBreaksBetweenTheFirstTwoLinks)
{
    LoadScene(SceneXml(SpaceXml("Space_1", "")));
    ChainComp* chain = MakeChain({{0, 5}, {1, 5}, {2, 5}, {3, 5}});
    // Moving the first link stretches just the joint between links 0 and 1.
    Yank(chain, 0);
    EXPECT_EQ(chain->links[1].previousJoint, nullptr);
    EXPECT_EQ(chain->links[0].nextJoint, nullptr);
    // The middle link records the side it lost: 0 for the joint before it and, as the next test
    // shows, 1 for the joint after it.
    EXPECT_EQ(chain->links[1].brokenSide, 0);
    EXPECT_NE(chain->links[2].previousJoint, nullptr) << "one joint breaks per step";
    // Three links had two joints. One left means the torn joint is gone from the world too, not
    // just from the links.
    EXPECT_EQ(PhysicsManager::Instance()->GetWorld()->joints.size(), 1u);
}

TEST_F(ChainCompTest, JointBetweenTheLastTwoLinksCanBreakToo)
{
    LoadScene(SceneXml(SpaceXml("Space_1", "")));
    ChainComp* chain = MakeChain({{0, 5}, {1, 5}, {2, 5}, {3, 5}});
    // The torn joint belongs to links 1 and 2, so it has to be cleared in both.
    Yank(chain, 2);
    EXPECT_EQ(chain->links[2].previousJoint, nullptr);
    EXPECT_EQ(chain->links[1].nextJoint, nullptr);
    EXPECT_EQ(chain->links[1].brokenSide, 1);
    EXPECT_NE(chain->links[1].previousJoint, nullptr);
}

TEST_F(ChainCompTest, HeavyWeightTearsTheRopeBetweenTwoLinks)
{
    // The weight is 2 high with its centre at 3.4, so its top is at 4.4 and the rope's end at y =
    // 4 lies inside it. The density of 2000 makes the pull large enough to tear the rope.
    LoadScene(SceneXml(SpaceXml(
        "Space_1", Post("Hook", 0, 10) + ObjectXml("Weight", TransformXml(0, 3.4f) + RigidbodyXml(false) +
                                                                 Boxes(BoxEntry(0, 0, 2, 2, 0, 2000.0f))))));
    b2Body* hook = BodyOf("Space_1/Hook")->body;
    b2Body* weight = BodyOf("Space_1/Weight")->body;
    ChainComp* chain = MakeChain({{0, 10}, {0, 9}, {0, 8}, {0, 7}, {0, 6}, {0, 5}, {0, 4}}, hook, weight);
    ASSERT_EQ(chain->links.size(), 6u);
    // Steps one at a time and stops at the first tear, because further steps could tear more
    // joints and spoil the count.
    for (int i = 0; i < 120 && JointCount(chain) == 6u; ++i)
        Step(1);
    EXPECT_EQ(JointCount(chain), 5u) << "one joint tore";
    EXPECT_NE(chain->links.front().previousJoint, nullptr) << "never the joint to the hook";
    EXPECT_NE(chain->links.back().nextJoint, nullptr) << "never the joint to the weight";
}

TEST_F(ChainCompTest, JointsToTheEndBodiesNeverBreak)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Post("Left", 0, 5) + Post("Right", 3, 5))));
    b2Body* left = BodyOf("Space_1/Left")->body;
    b2Body* right = BodyOf("Space_1/Right")->body;
    ChainComp* chain = MakeChain({{0.1f, 5}, {1, 5}, {2, 5}, {2.9f, 5}}, left, right);
    // The posts end up 8 apart in height while the rope is 2.8 long. Whatever happens between the
    // links, the two end joints have to stay.
    right->SetTransform(b2Vec2(3, 9), 0);
    left->SetTransform(b2Vec2(0, 1), 0);
    Step(60);
    EXPECT_NE(chain->links.front().previousJoint, nullptr);
    EXPECT_NE(chain->links.back().nextJoint, nullptr);
}

TEST_F(ChainCompTest, RepeatedPointsAreDroppedAndAPointlessChainIsNone)
{
    LoadScene(SceneXml(SpaceXml("Space_1", "")));
    // Two distinct points remain, (0, 0) and (1, 0), which makes one link.
    ChainComp* chain = MakeChain({{0, 0}, {0, 0}, {1, 0}, {1, 0}});
    EXPECT_EQ(chain->links.size(), 1u);
    // A single distinct point remains here, so no link can be made.
    ChainComp* none = MakeChain({{2, 2}, {2, 2}, {2, 2}});
    EXPECT_TRUE(none->links.empty());
    EXPECT_THAT(Log(), testing::HasSubstr("fewer than 2 distinct points"));
    // Stepping has to cope with a chain that has no links.
    Step(5);
}

TEST_F(ChainCompTest, StartBodyDestroyedFirstThenTheChain)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Crate("Crate", 0, 5))));
    b2Body* crate = BodyOf("Space_1/Crate")->body;
    ChainComp* chain = MakeChain({{0.2f, 5}, {1, 5}, {2, 5}, {3, 5}}, crate);
    ASSERT_NE(chain->links.front().previousJoint, nullptr);
    Find("Space_1/Crate")->Destroy();
    // Destroy just queues the crate; the update deletes it together with the joint attached to its
    // body. The chain has to forget that joint, or its pointer would dangle in the steps below.
    Factory::Instance()->Update();
    EXPECT_EQ(chain->links.front().previousJoint, nullptr) << "the joint went with the crate";
    Step(5);
    Find("Space_1/Rope")->Destroy();
    Factory::Instance()->Update();
    // The scene has no ground, so with crate and rope gone no body may be left.
    EXPECT_EQ(PhysicsManager::Instance()->GetWorld()->LiveBodyCount(), 0u);
    EXPECT_TRUE(PhysicsManager::Instance()->GetWorld()->joints.empty());
}

TEST_F(ChainCompTest, WorldDestroyedBeforeTheChain)
{
    LoadScene(SceneXml(SpaceXml("Space_1", "")));
    ChainComp* chain = MakeChain({{0, 5}, {1, 5}, {2, 5}});
    PhysicsManager::Instance()->GetWorld()->Destroy();
    // The links drop their body pointers when the world goes, so destroying the rope later does
    // not touch freed bodies.
    EXPECT_EQ(chain->links.front().body, nullptr);
    // Stepping has to work without a world as well.
    Step(2);
    Find("Space_1/Rope")->Destroy();
    Factory::Instance()->Update();
}

TEST_F(ChainCompTest, SandboxChainBuilderLinksAndPinsItsPieces)
{
    // Space_4 has to exist because the builder puts its pieces there.
    LoadScene(SceneXml(SpaceXml("Space_1", Ground()) + SpaceXml("Space_4", "")));
    GameObject* tool = Factory::Instance()->CreateGameObject("Tool");
    auto* builder = Factory::Instance()->AddComponent<Chain>(tool);
    Engine::Scene::Instance()->spaces.front()->AddChild(tool);
    // The start point is just below the ground's surface, while nothing lies at the end point (20,
    // 10).
    ASSERT_TRUE(builder->Build({0, -0.2f}, {20, 10}, true, true));
    EXPECT_EQ(builder->linkCount, 4) << "a 22.4 long segment gets floor(22.4 / 7) + 1 links";
    EXPECT_EQ(builder->links.size(), 4u);
    // Four links in a row need three joints between them.
    ASSERT_EQ(builder->joints.size(), 3u);
    for (const RevoluteJoint* joint : builder->joints)
    {
        EXPECT_NE(joint->joint, nullptr);
        EXPECT_FALSE(joint->ownsAnchor);
        EXPECT_EQ(joint->owner->owner, Engine::Scene::Instance()->FindSpace("Space_4"));
    }
    EXPECT_TRUE(builder->startAnchored) << "the ground lies under the start point";
    // Anchoring was asked for at both ends, but no body was found at this one.
    EXPECT_FALSE(builder->endAnchored);
    EXPECT_EQ(BodyOf("Space_1/Ground")->body->GetType(), b2_staticBody) << "the found body is left as it was";
    Step(30);
    // A segment without length cannot be divided into links, so Build returns false.
    EXPECT_FALSE(builder->Build({1, 1}, {1, 1}, false, false));
}

} // namespace Testing
