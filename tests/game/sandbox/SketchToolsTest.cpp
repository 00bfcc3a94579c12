/*
 * Tests each sketching tool by drawing with scripted keys and mouse in a small headless scene,
 * then inspecting the components, Box2D bodies and debug lines that result. A shape is built when
 * its key is released, and a joint waits with an empty second body until a line or chain is drawn
 * from its marker. Since shapes are dynamic and each helper spends frames, tests turn gravity off,
 * stop bodies or read positions back where the exact place matters. Outlines are counted in fours,
 * because boxes, line segments and joint markers are each drawn with four edges.
 */
#include "SandboxFixture.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/Factory.h"
#include "engine/physics/Chain.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "game/sandbox/DrawableObjectDestroyedEvent.h"
#include "game/sandbox/JointDrawComp.h"
#include "game/sandbox/LineDrawComp.h"
#include "game/sandbox/PhysicBoxComp.h"
#include "game/sandbox/PhysicChainComp.h"
#include "game/sandbox/PhysicCircleComp.h"
#include "game/sandbox/PhysicJointComp.h"
#include "game/sandbox/PhysicLineComp.h"

#include <box2d/box2d.h>

#include <cmath>

using namespace Engine;
using Game::PhysicBoxComp;
using Game::PhysicChainComp;
using Game::PhysicCircleComp;
using Game::PhysicJointComp;
using Game::PhysicLineComp;

namespace Testing
{

namespace
{
// LinesOf compares colours exactly, so these must equal the values the shapes draw with, not
// merely look alike.
constexpr Color Green{0, 1, 0, 1};
constexpr Color Red{1, 0, 0, 1};
constexpr Color Blue{0, 0, 1, 1};
constexpr Color White{1, 1, 1, 1};

// Extra objects are appended to Space_1 after the camera, ground and tools.
std::string ToolScene(const std::string& extra = "")
{
    return SandboxXml::Scene(SandboxXml::Space("Space_1", SandboxXml::Camera() + SandboxXml::Ground() +
                                                              SandboxXml::AllTools() + extra));
}

/// Counts DrawableObjectDestroyedEvent broadcasts.
struct DestroyedListener
{
    // The handler keeps this object's address until the destructor unregisters it, so a listener
    // must not be copied or moved while in use.
    DestroyedListener() { EventHandler::Instance()->Register(this, &DestroyedListener::On); }
    ~DestroyedListener() { EventHandler::Instance()->UnregisterAll(this); }
    // The pointers are kept for counting only. The bodies may be gone by the time a test looks at
    // the list, so they must not be dereferenced.
    void On(const Game::DrawableObjectDestroyedEvent& e) { bodies.push_back(e.body); }
    std::vector<b2Body*> bodies;
};
} // namespace

class SketchToolsTest : public SandboxTest
{
  protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        LoadScene(ToolScene());
        // One frame runs after loading, so each test begins with tools that have already been
        // updated once.
        Frame();
    }
    /// Nothing falls: shapes stay where they were drawn.
    static void NoGravity() { PhysicsManager::WorldIfAny()->GetB2World()->SetGravity(b2Vec2(0, 0)); }
    /// Places a joint with the joint tool (switched on and off around it) at the point.
    PhysicJointComp* PlaceJoint(Vec2 at, bool pinned = false)
    {
        // Counted beforehand to tell a newly placed joint from those already in the scene.
        const size_t before = All<PhysicJointComp>().size();
        MouseTo(at);
        Tap('H');
        // G takes the tool out of free rotation, and that has to happen before J creates the
        // joint.
        if (pinned)
            Tap('G');
        // The tool gets two frames to find what lies under the mouse before J is pressed. Without
        // G the whole placement takes eight frames, during which loose shapes go on moving.
        Frame(2);
        Tap('J');
        Tap('H');
        if (pinned)
        {
            auto* tool = Scene::Instance()->FindObject("Space_1/Tools")->GetComponent<Game::JointDrawComp>();
            // The tool keeps its setting after it is switched off, so free rotation is put back
            // for later joints.
            tool->freeRotation = true;
        }
        const auto joints = All<PhysicJointComp>();
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // recorded here and callers check the pointer for null.
        EXPECT_EQ(joints.size(), before + 1) << "J placed one joint";
        return joints.empty() ? nullptr : joints.back();
    }
};

TEST_F(SketchToolsTest, ARectangleFromTwoThreeToTheOriginIsTwoByThreeCentredAtOneOneAndAHalf)
{
    // Drawn from the upper right to the lower left, so the size has to come out positive whatever
    // the direction. The corners (2, 3) and (0, 0) give the centre (1, 1.5), and the point between
    // them has no influence.
    Stroke('R', {{2, 3}, {1, 2}, {0, 0}});
    const auto boxes = All<PhysicBoxComp>();
    ASSERT_EQ(boxes.size(), 1u);
    const PhysicBoxComp* box = boxes[0];
    ASSERT_NE(box->body, nullptr);
    EXPECT_NEAR(box->size.x, 2.0f, 1e-4);
    EXPECT_NEAR(box->size.y, 3.0f, 1e-4);
    // One step of gravity has passed since the release built it.
    EXPECT_NEAR(box->body->GetPosition().x, 1.0f, 1e-4);
    EXPECT_NEAR(box->body->GetPosition().y, 1.5f, 0.01);
    EXPECT_EQ(box->body->GetType(), b2_dynamicBody);
    const b2Fixture* f = box->body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetNext(), nullptr) << "one box fixture";
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 1.0f);
    EXPECT_NEAR(box->body->GetMass(), 6.0f, 1e-3) << "a 2 x 3 box of density 1";
}

TEST_F(SketchToolsTest, HoldingROutlinesTheRectangleToTheMouseAndReleasingInPlaceLeavesNothing)
{
    MouseTo({1, 1});
    Frame();
    KeyDown('R');
    Frame();
    MouseTo({3, 2});
    Frame();
    EXPECT_EQ(LinesOf(Green).size(), 4u) << "four edges of the rectangle being sketched";
    EXPECT_EQ(LinesNear({3, 2}, 0.01f).size(), 2u) << "two edges meet at the mouse corner";
    // Back at the starting corner both width and height are zero when R is released.
    MouseTo({1, 1});
    Frame();
    // Taken while R is still down, since a body would be made at the release.
    const size_t bodies = LiveBodies();
    KeyUp('R');
    Frame();
    EXPECT_TRUE(All<PhysicBoxComp>().empty()) << "a box without width destroys its own object";
    EXPECT_EQ(LiveBodies(), bodies) << "and makes no body";
    Frame();
    EXPECT_TRUE(LinesOf(Green).empty() && LinesOf(Red).empty()) << "nor leaves an outline";
    // All skips disabled objects, so the children are searched directly to show that no hidden box
    // is left either.
    for (GameObject* child : Scene::Instance()->spaces[0]->children)
        EXPECT_EQ(child->GetComponent<PhysicBoxComp>(), nullptr) << "nothing was added to the space";
}

TEST_F(SketchToolsTest, ZeroSizedShapesOfEitherToolLeaveNoObjectOutlineOrJointTarget)
{
    struct Case
    {
        char key;
        Vec2 from;
        Vec2 to;
    };
    // In each case one dimension is zero and the other is 2: a rectangle and an ellipse without
    // width, then one of each without height. They run in one scene, so anything left by one case
    // would fail the next.
    const Case cases[] = {
        {'R', {1, 1}, {1, 3}}, {'R', {1, 1}, {3, 1}}, {'C', {1, 1}, {1, 3}}, {'C', {2, 2}, {4, 2}}};
    for (const Case& c : cases)
    {
        Stroke(c.key, {c.from, c.to});
        Frame();
        EXPECT_TRUE(All<PhysicBoxComp>().empty()) << c.key << " zero-sized shape";
        EXPECT_TRUE(All<PhysicCircleComp>().empty()) << c.key << " zero-sized shape";
        EXPECT_TRUE(LinesOf(Green).empty()) << c.key << " leaves no outline";
    }
    // The joint tool over the place finds nothing there to pin to, only its own anchor box.
    PhysicJointComp* joint = PlaceJoint({1, 2});
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(joint->bodyA, nullptr);
    // Drawn shapes are dynamic, so a static body shows that the joint made its own anchor. The
    // point (1, 2) lies halfway along the two shapes without width.
    EXPECT_EQ(joint->bodyA->GetType(), b2_staticBody) << "an anchor of its own, not a vanished shape";
}

TEST_F(SketchToolsTest, EOverTwoOverlappingBoxesDeletesBothInTheSameFrame)
{
    NoGravity();
    // Static once drawn, so that the overlapping boxes are not pushed apart.
    Stroke('R', {{0, 0}, {2, 2}});
    All<PhysicBoxComp>().back()->body->SetType(b2_staticBody);
    Stroke('R', {{1, 1}, {3, 3}});
    // Its first step pushed it out of the first box: it goes back to where it was drawn.
    All<PhysicBoxComp>().back()->body->SetType(b2_staticBody);
    // The square from (1, 1) to (3, 3) has its centre at (2, 2).
    All<PhysicBoxComp>().back()->body->SetTransform(b2Vec2(2, 2), 0);
    Stroke('R', {{5, 0}, {6, 1}});
    ASSERT_EQ(All<PhysicBoxComp>().size(), 3u);
    // Registered after the drawing and right before the deletion, so the list holds only what E
    // causes.
    DestroyedListener listener;
    // The first box covers 0 to 2 and the second 1 to 3 on both axes, so (1.6, 1.6) is inside
    // both.
    MouseTo({1.6f, 1.6f});
    Frame();
    EXPECT_EQ(LinesOf(Red).size(), 8u) << "both boxes under the mouse are outlined red";
    KeyDown('E');
    // A single frame with E held instead of Tap, so both deletions must happen in the frame of the
    // press.
    Frame();
    EXPECT_EQ(listener.bodies.size(), 2u) << "one announcement per deleted box";
    ASSERT_EQ(All<PhysicBoxComp>().size(), 1u) << "both boxes go in the frame E was pressed";
    EXPECT_NEAR(All<PhysicBoxComp>()[0]->body->GetPosition().x, 5.5f, 1e-3) << "the third box stays";
}

TEST_F(SketchToolsTest, ALineIsSampledAtATenthAndBuiltAsOneBodyOfThinQuads)
{
    // The second point is nearer than 0.1 to the first and is dropped. That leaves (0, 0), (1, 0)
    // and (1, 1), which make two segments.
    Stroke('L', {{0, 0}, {0.04f, 0}, {1, 0}, {1, 1}});
    const auto lines = All<PhysicLineComp>();
    ASSERT_EQ(lines.size(), 1u);
    const PhysicLineComp* line = lines[0];
    ASSERT_EQ(line->points.size(), 3u) << "the point 0.04 from the start was too close";
    EXPECT_NEAR(line->points[1].x, 1.0f, 1e-4);
    int fixtures = 0;
    for (const b2Fixture* f = line->body->GetFixtureList(); f; f = f->GetNext())
    {
        ++fixtures;
        EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
    }
    EXPECT_EQ(fixtures, 2) << "one quad per segment";
    // Each segment weighs 1 * 0.1 * density 1 = 0.1, together 0.2; the tolerance is a tenth of
    // that.
    EXPECT_NEAR(line->body->GetMass(), 2 * 0.1f, 0.02f) << "two segments of length 1 and width 0.1";
}

TEST_F(SketchToolsTest, WhileLIsHeldTheSegmentsAreGreenAndTheLegToTheMouseBlue)
{
    MouseTo({0, 0});
    Frame();
    KeyDown('L');
    Frame();
    MouseTo({1, 0});
    Frame();
    // This is about 0.063 from the last point (1, 0), under the sampling distance of 0.1, so no
    // new point is added.
    MouseTo({1.06f, 0.02f});
    Frame();
    EXPECT_EQ(LinesOf(Green).size(), 4u) << "one finished segment outlined as a rectangle";
    EXPECT_EQ(LinesOf(Blue).size(), 4u) << "the leg to the mouse, too short to be a point yet";
    // About 0.7 from the last point, far enough to be sampled. Two finished segments of four edges
    // make eight green lines.
    MouseTo({1.5f, 0.5f});
    Frame();
    EXPECT_EQ(LinesOf(Green).size(), 8u) << "the mouse went far enough to become a point";
    KeyUp('L');
    Frame();
}

TEST_F(SketchToolsTest, ALineWhoseFirstTwoPointsAreEqualDestroysItsObject)
{
    // Built by hand without the tool, because the tool's sampling would never pass on two equal
    // points.
    GameObject* object = Factory::Instance()->CreateGameObject("probe");
    Scene::Instance()->spaces[0]->AddChild(object);
    auto* line = Factory::Instance()->AddComponent<PhysicLineComp>(object);
    const size_t bodies = LiveBodies();
    EXPECT_FALSE(line->Build({{1, 1}, {1, 1}, {2, 2}}));
    EXPECT_EQ(line->body, nullptr);
    EXPECT_EQ(LiveBodies(), bodies);
    // Build only queues the object for destruction. Object and component still exist until the
    // next frame, which is why the component can be read up to this point.
    EXPECT_TRUE(object->queuedForDestroy);
    Frame();
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/probe"), nullptr);
}

TEST_F(SketchToolsTest, HoverColoursAndEDeletionByShape)
{
    // Keeps the four shapes apart and in place while the loop visits them one after another.
    NoGravity();
    Stroke('L', {{-6, 2}, {-4, 2}});
    Stroke('R', {{-2, 1}, {0, 3}});
    Stroke('C', {{2, 1}, {6, 3}});
    Stroke('M', {{-6, -1}, {-5, -1}, {-4, -1}});
    Frame();
    // The point over the shape and the point beside it lie on either side of its edge, for the
    // chain only 0.04 apart. They must stay that close to test where the hover area ends.
    struct Case
    {
        const char* what;
        Vec2 over;
        Vec2 beside;
        Color hover;
        bool deletable;
    };
    // Everything sinks a little under gravity before the mouse comes: points stay well inside.
    const Case cases[] = {
        {"line", {-5, 2.08f}, {-5, 2.14f}, Blue, true},
        {"box", {-1.98f, 2.98f}, {-2.04f, 2}, Red, true},
        {"ellipse", {3.6f, 2.5f}, {5.8f, 2.86f}, Red, true},
        {"chain", {-5.5f, -1.04f}, {-5.5f, -1.08f}, Red, false},
    };
    for (const Case& c : cases)
    {
        MouseTo(c.beside);
        Frame();
        // The hover colour may already be on screen, as blue also marks the chain's joints, so the
        // test looks for an increase and not for a fixed number.
        const size_t hoveredBefore = LinesOf(c.hover).size();
        MouseTo(c.over);
        Frame();
        EXPECT_GT(LinesOf(c.hover).size(), hoveredBefore) << c.what << " changes colour under the mouse";
        // Counting the four kinds together also reveals a wrong shape being deleted. The sum goes
        // 4, 3, 2, 1 and then stays at 1 for the chain.
        const size_t shapes = All<PhysicLineComp>().size() + All<PhysicBoxComp>().size() +
                              All<PhysicCircleComp>().size() + All<PhysicChainComp>().size();
        Tap('E');
        const size_t after = All<PhysicLineComp>().size() + All<PhysicBoxComp>().size() +
                             All<PhysicCircleComp>().size() + All<PhysicChainComp>().size();
        EXPECT_EQ(after, c.deletable ? shapes - 1 : shapes)
            << c.what << (c.deletable ? " deleted" : " kept") << " by E";
    }
}

TEST_F(SketchToolsTest, AnEllipseRingClosesWithThirtyOnePointsAndFifteenBands)
{
    const auto rim = PhysicCircleComp::Rim({4, 2});
    ASSERT_EQ(rim.size(), 31u);
    EXPECT_NEAR(rim.back().x, rim.front().x, 1e-5);
    EXPECT_NEAR(rim.back().y, rim.front().y, 1e-5);
    // The last of the 31 points repeats the first, so a full turn has 30 steps and index 15 is
    // half a turn away, at minus half the width of 4.
    EXPECT_NEAR(rim[15].x, -2.0f, 1e-5) << "the middle point is opposite the first";
    Stroke('C', {{0, 0}, {4, 2}});
    const auto ellipses = All<PhysicCircleComp>();
    ASSERT_EQ(ellipses.size(), 1u);
    int bands = 0;
    for (const b2Fixture* f = ellipses[0]->body->GetFixtureList(); f; f = f->GetNext())
        ++bands;
    EXPECT_EQ(bands, 15);
    // The bands cover the ellipse and nothing outside it.
    const b2Body* body = ellipses[0]->body;
    auto covered = [body](float x, float y)
    {
        // Test points are given in the body's own coordinates and turned into world ones, so the
        // ellipse may fall or rotate without spoiling the check.
        const b2Vec2 p = body->GetWorldPoint(b2Vec2(x, y));
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (f->TestPoint(p))
                return true;
        return false;
    };
    for (int k = 0; k < 36; ++k)
    {
        // 0.1745 radians is about 10 degrees, so 36 steps go once around.
        const float a = static_cast<float>(k) * 0.1745f;
        // The half axes are 2 and 1. These points lie at 95 and 105 percent of them, which leaves
        // room for the straight edges between rim points.
        EXPECT_TRUE(covered(1.9f * std::cos(a), 0.95f * std::sin(a))) << "inside the rim at " << a;
        EXPECT_FALSE(covered(2.1f * std::cos(a), 1.05f * std::sin(a))) << "outside the rim at " << a;
    }
}

TEST_F(SketchToolsTest, AChainDrawnWithThreePointsHasTwoLinksAndOneJoint)
{
    // Each pair of neighbouring points makes a link and each pair of neighbouring links a joint:
    // three points, two links, one joint.
    Stroke('M', {{0, 0}, {1, 0}, {2, 0}});
    const auto chains = All<PhysicChainComp>();
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0]->points.size(), 3u);
    EXPECT_EQ(chains[0]->links.size(), 2u);
    ASSERT_EQ(chains[0]->joints.size(), 1u);
    EXPECT_EQ(chains[0]->joints[0]->GetType(), e_revoluteJoint);
    EXPECT_FALSE(chains[0]->joints[0]->GetCollideConnected());
    Frame();
    EXPECT_EQ(LinesOf(Blue).size(), 8u) << "both anchors of the pin are marked";
}

TEST_F(SketchToolsTest, JOverEmptySpaceGetsItsInvisibleAnchorBox)
{
    const size_t before = All<PhysicBoxComp>().size();
    PhysicJointComp* joint = PlaceJoint({3, 3});
    ASSERT_NE(joint, nullptr);
    const auto boxes = All<PhysicBoxComp>();
    ASSERT_EQ(boxes.size(), before + 1);
    // The newest box is last in the list, so this is the one the joint tool just added.
    const PhysicBoxComp* anchor = boxes.back();
    EXPECT_FALSE(anchor->visible);
    EXPECT_EQ(anchor->body->GetType(), b2_staticBody);
    EXPECT_NEAR(anchor->size.x, 0.05f, 1e-6);
    EXPECT_NEAR(anchor->size.y, 0.05f, 1e-6);
    EXPECT_EQ(joint->bodyA, anchor->body);
    EXPECT_EQ(joint->bodyB, nullptr);
    EXPECT_EQ(joint->joint, nullptr);
    EXPECT_NEAR(joint->worldAnchor.x, 3.0f, 1e-4);
    EXPECT_NEAR(joint->worldAnchor.y, 3.0f, 1e-4);
    // The mouse has to leave the marker, which would otherwise be drawn in its hover colour.
    MouseTo({5, 5});
    Frame();
    // The marker gives four lines. A visible anchor box of 0.05 would lie within the same radius
    // and add four more.
    EXPECT_EQ(LinesNear({3, 3}, 0.1f).size(), 4u) << "only the joint's marker, not the invisible box";
    EXPECT_EQ(LinesNear({3, 3}, 0.1f)[0].color, Blue);
    MouseTo({3.02f, 2.98f});
    Frame(2);
    EXPECT_EQ(LinesNear({3, 3}, 0.1f)[0].color, White) << "a waiting joint under the mouse is white";
}

TEST_F(SketchToolsTest, JOverAShapePinsItThere)
{
    Stroke('R', {{0, 0}, {2, 1}});
    PhysicBoxComp* box = All<PhysicBoxComp>()[0];
    // The box has been falling since its release. Stopping it keeps it under the mouse for the
    // frames that PlaceJoint takes.
    box->body->SetGravityScale(0);
    box->body->SetLinearVelocity({0, 0});
    PhysicJointComp* joint = PlaceJoint({1.5f, 0.5f});
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->bodyA, box->body) << "the cursor touched the box";
    EXPECT_EQ(All<PhysicBoxComp>().size(), 1u) << "no anchor box was needed";
}

TEST_F(SketchToolsTest, ALineSketchedFromAJointsMarkerBecomesItsSecondBody)
{
    PhysicJointComp* joint = PlaceJoint({0, 2});
    ASSERT_NE(joint, nullptr);
    // Slightly off the anchor on purpose: the line must later start at exactly (0, 2), which shows
    // that it takes its first point from the joint and not from the mouse.
    MouseTo({0.01f, 2.01f});
    Frame(2);
    auto* tool = Scene::Instance()->FindObject("Space_1/Tools")->GetComponent<Game::LineDrawComp>();
    EXPECT_EQ(tool->selectedJoint, joint) << "hovering the marker selects the joint";
    Stroke('L', {{0.01f, 2.01f}, {1, 2}, {2, 2}});
    const auto lines = All<PhysicLineComp>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->points.front().x, 0.0f, 1e-4) << "the line starts at the joint's anchor";
    EXPECT_NEAR(lines[0]->points.front().y, 2.0f, 1e-4);
    EXPECT_EQ(joint->bodyB, lines[0]->body);
    ASSERT_NE(joint->joint, nullptr);
    EXPECT_EQ(joint->joint->GetType(), e_revoluteJoint);
    EXPECT_EQ(tool->selectedJoint, nullptr) << "the selection is used up";
    Frame(60);
    // The body's local origin is the line's first point, so it must stay at the pin while the rest
    // moves.
    const b2Vec2 tip = lines[0]->body->GetWorldPoint(b2Vec2(0, 0));
    EXPECT_NEAR(tip.x, 0.0f, 0.02) << "the line hangs from the pin";
    EXPECT_NEAR(tip.y, 2.0f, 0.02);
    // Local (2, 0) is the far end of the line, which was drawn at y = 2.
    EXPECT_LT(lines[0]->body->GetWorldPoint(b2Vec2(2, 0)).y, 1.5f) << "and swings down around it";
}

TEST_F(SketchToolsTest, APinnedJointHoldsItsSecondBodyRigidly)
{
    PhysicJointComp* joint = PlaceJoint({0, 2}, true);
    ASSERT_NE(joint, nullptr);
    EXPECT_FALSE(joint->freeRotation);
    MouseTo({0, 2});
    Frame(2);
    Stroke('L', {{0, 2}, {1, 2}, {2, 2}});
    ASSERT_NE(joint->joint, nullptr);
    const auto* revolute = static_cast<const b2RevoluteJoint*>(joint->joint);
    // A revolute joint normally turns freely. With the limit on and both ends at zero no angle is
    // left, which makes it a rigid hold.
    EXPECT_TRUE(revolute->IsLimitEnabled());
    EXPECT_FLOAT_EQ(revolute->GetLowerLimit(), 0.0f);
    EXPECT_FLOAT_EQ(revolute->GetUpperLimit(), 0.0f);
    Frame(60);
    const b2Body* line = joint->bodyB;
    // A deviation of 0.2 at the end of a 2 unit arm is a tilt of about 0.1 radians, the give
    // allowed to the solver.
    EXPECT_NEAR(line->GetWorldPoint(b2Vec2(2, 0)).y, 2.0f, 0.2) << "the line stays level on its rigid pin";
}

TEST_F(SketchToolsTest, DeletingAJointsFirstBodyDeletesTheJointAndTheSecondLeavesItWaiting)
{
    Stroke('R', {{0, 0}, {2, 1}});
    PhysicBoxComp* box = All<PhysicBoxComp>()[0];
    NoGravity();
    // Turning gravity off does not stop a body that already moves, so the speed gained since the
    // release is cleared as well.
    box->body->SetLinearVelocity(b2Vec2(0, 0));
    PhysicJointComp* onBox = PlaceJoint({1.9f, 0.5f});
    ASSERT_NE(onBox, nullptr);
    ASSERT_EQ(onBox->bodyA, box->body);
    PhysicJointComp* inAir = PlaceJoint({-3, 2});
    MouseTo({-3, 2});
    Frame(2);
    Stroke('L', {{-3, 2}, {-1.5f, 2}});
    PhysicLineComp* line = All<PhysicLineComp>()[0];
    line->body->SetGravityScale(0);
    ASSERT_NE(inAir->joint, nullptr);
    ASSERT_EQ(inAir->bodyB, line->body);

    // On the line but one unit from the pin, so E reaches the line and not the joint's marker.
    MouseTo({-2, 2});
    Frame();
    Tap('E');
    EXPECT_TRUE(All<PhysicLineComp>().empty());
    // The line pointer is dead after the deletion. Box2D destroys a joint together with either of
    // its bodies, so the component must have cleared both of its own pointers.
    EXPECT_EQ(inAir->bodyB, nullptr) << "the second body is gone";
    EXPECT_EQ(inAir->joint, nullptr);
    ASSERT_EQ(All<PhysicJointComp>().size(), 2u) << "the joint waits for a new second body";
    MouseTo({-3, 2});
    Frame(2);
    Stroke('L', {{-3, 2}, {-3, 0.5f}});
    EXPECT_NE(inAir->joint, nullptr) << "a new line takes the free place";

    // Inside the box and well away from the marker at x = 1.9. This time the first body is
    // deleted, which the joint does not outlive.
    MouseTo({0.5f, 0.5f});
    Frame();
    Tap('E');
    const auto joints = All<PhysicJointComp>();
    ASSERT_EQ(joints.size(), 1u) << "the joint on the deleted box went with it";
    // onBox no longer points to anything, so the survivor is identified by comparing it with the
    // other joint.
    EXPECT_EQ(joints[0], inAir);
}

TEST_F(SketchToolsTest, AChainDrawnFromOneMarkerToAnotherHangsBetweenThem)
{
    PhysicJointComp* left = PlaceJoint({-2, 2});
    PhysicJointComp* right = PlaceJoint({2, 2});
    ASSERT_TRUE(left && right);
    // The right joint was placed last, so the mouse returns to the left marker and waits there
    // until the chain tool has its start joint.
    MouseTo({-2, 2});
    Frame(2);
    // Five points make four links, and the last point on the right marker ties the chain's end.
    Stroke('M', {{-2, 2}, {-1, 1.5f}, {0, 1.2f}, {1, 1.5f}, {2, 2}});
    const auto chains = All<PhysicChainComp>();
    ASSERT_EQ(chains.size(), 1u);
    // Compared by address: the joint's second body must be the link itself, not one that merely
    // lies nearby.
    EXPECT_EQ(left->bodyB, chains[0]->links.front()) << "the first link hangs from the start joint";
    EXPECT_EQ(right->bodyB, chains[0]->links.back()) << "the last link from the end joint";
    EXPECT_NE(left->joint, nullptr);
    EXPECT_NE(right->joint, nullptr);
    Frame(120);
    // With four links the index is 4 / 2 = 2, the first link right of the middle.
    const b2Vec2 middle = chains[0]->links[chains[0]->links.size() / 2]->GetPosition();
    EXPECT_GT(middle.y, 0.0f) << "the bridge hangs between its pins instead of falling";
    EXPECT_LT(middle.y, 2.0f);
}

TEST_F(SketchToolsTest, TheRopeToolWithoutSpaceFourReadsTheMouseThroughTheMainCamera)
{
    // The bend at x = 0 divides the rope into two pieces of 8 units. The scene has only Space_1,
    // so the tool falls back to the main camera.
    Rope({-8, 3}, {0, 3}, {8, 3});
    int chains = 0;
    for (GameObject* child : Scene::Instance()->spaces[0]->children)
        if (auto* chain = child->GetComponent<Engine::Chain>())
        {
            ++chains;
            EXPECT_GT(chain->linkCount, 0);
        }
    EXPECT_EQ(chains, 2) << "one chain per straight piece of the rope";
}

TEST_F(SketchToolsTest, TheLineToolSaysHelloAtShutdown)
{
    // Called by hand, because the application's own shutdown comes in TearDown, after the test
    // could read the log.
    Scene::Instance()->FindObject("Space_1/Tools")->GetComponent<Game::LineDrawComp>()->Shutdown();
    // The log also holds whatever was printed earlier, so the text is searched for and not
    // compared as a whole.
    EXPECT_NE(Log().find("hello\n"), std::string::npos);
}

} // namespace Testing
