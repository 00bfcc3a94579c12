/*
 * Loads small scenes written as XML text, then looks at the Box2D fixtures that the colliders made
 * from them. The tests reach a fixture through the collider's Entries() or the body's fixture list
 * and compare its shape and material with numbers worked out from the XML. Several change a
 * collider, rebuild it or save it, and look again. A rebuild replaces the fixtures and a reload
 * the scene, so pointers taken earlier must be fetched anew.
 */
#include "PhysicsFixture.h"

#include "engine/events/EventHandler.h"
#include "engine/graphics/DebugLines.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderMultiMesh.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ScaleRatioEvent.h"
#include "engine/serialization/XMLSerializer.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using namespace Engine;
using namespace Testing::PhysicsXml;

namespace Testing
{

namespace
{
// The cast is unchecked: f must have a polygon shape, as the fixtures of box and mesh colliders
// do. The snapshot further down asks for the type first because its body has a circle too.
const b2PolygonShape& PolygonOf(const b2Fixture* f)
{
    return *static_cast<const b2PolygonShape*>(f->GetShape());
}

b2AABB Bounds(const b2PolygonShape& p)
{
    b2AABB box;
    // Starts inside out so that the first vertex sets both corners; a polygon without vertices
    // would leave it that way. Vertices are in the body's own coordinates, so the body's position
    // plays no part.
    box.lowerBound.Set(1e9f, 1e9f);
    box.upperBound.Set(-1e9f, -1e9f);
    for (int32 i = 0; i < p.m_count; ++i)
    {
        box.lowerBound = b2Min(box.lowerBound, p.m_vertices[i]);
        box.upperBound = b2Max(box.upperBound, p.m_vertices[i]);
    }
    return box;
}
} // namespace

class ColliderTest : public PhysicsTest
{
};

TEST_F(ColliderTest, BoxOffsetsAddUpAndNonPositiveSidesBecomeOne)
{
    LoadScene(SceneXml(SpaceXml("Space_1", ObjectXml("Box", TransformXml(0, 0) + RigidbodyXml(true) +
                                                                Boxes(BoxEntry(0, 1, 0, 2), 1, 0)))));
    const auto& entries = Find("Space_1/Box")->GetComponent<ColliderBox>()->Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The entry's offset (0, 1) and the collider's (1, 0) put the centre at (1, 1). The width 0
    // becomes 1 and the height stays 2, hence x from 0.5 to 1.5 and y from 0 to 2.
    const b2AABB box = Bounds(PolygonOf(entries[0].fixture));
    EXPECT_NEAR(box.lowerBound.x, 0.5f, 1e-5f);
    EXPECT_NEAR(box.upperBound.x, 1.5f, 1e-5f);
    EXPECT_NEAR(box.lowerBound.y, 0.0f, 1e-5f);
    EXPECT_NEAR(box.upperBound.y, 2.0f, 1e-5f);
    EXPECT_EQ(PhysicsLink::FixtureCollider(entries[0].fixture),
              Find("Space_1/Box")->GetComponent<ColliderBox>());
    const b2Filter filter = entries[0].fixture->GetFilterData();
    EXPECT_EQ(filter.categoryBits, 1);
    EXPECT_EQ(filter.maskBits, 0xFFFF);
}

TEST_F(ColliderTest, FixtureDensityIsMultipliedByTheRigidbodyAndWrittenBackDivided)
{
    LoadScene(SceneXml(SpaceXml("Space_1", ObjectXml("Box", TransformXml(0, 0) + RigidbodyXml(false, 3.0f) +
                                                                Boxes(BoxEntry(0, 0, 1, 1, 0, 2.0f))))));
    auto* collider = Find("Space_1/Box")->GetComponent<ColliderBox>();
    // 2 from the entry times 3 from the rigidbody. Writing has to divide by 3 again, or the
    // density would triple with each save and load.
    EXPECT_FLOAT_EQ(collider->Entries()[0].fixture->GetDensity(), 6.0f);
    XMLSerializer writer(ISerializer::Writing);
    collider->Serialize(*writer.CreateChild("C"));
    EXPECT_THAT(writer.ToText(), testing::HasSubstr("<Density value=\"2.000000\"/>"));
}

// "DrawColliders" does nothing, but a file that holds it keeps what it says when written back.
TEST_F(ColliderTest, AKeyKeptForTheFileFormatIsWrittenBackAsRead)
{
    std::string boxes = Boxes(BoxEntry(0, 0, 1, 1));
    const std::string unset = "<DrawColliders value=\"false\"/>";
    // If the helper's text did not hold this element, find would return npos and replace would
    // throw; the assertion ends the test first and shows the text.
    ASSERT_NE(boxes.find(unset), std::string::npos) << boxes;
    boxes.replace(boxes.find(unset), unset.size(), "<DrawColliders value=\"true\"/>");
    LoadScene(
        SceneXml(SpaceXml("Space_1", ObjectXml("Box", TransformXml(0, 0) + RigidbodyXml(true) + boxes))));
    XMLSerializer writer(ISerializer::Writing);
    Find("Space_1/Box")->GetComponent<ColliderBox>()->Serialize(*writer.CreateChild("C"));
    EXPECT_THAT(writer.ToText(), testing::HasSubstr("<DrawColliders value=\"true\"/>"));
}

TEST_F(ColliderTest, CollidersSurviveASaveAndReloadUnchanged)
{
    // Two boxes, one turned and one a sensor, a circle and a mesh: four fixtures, the count
    // checked below.
    const std::string object = ObjectXml(
        "Thing", TransformXml(2, 3) + RigidbodyXml(false, 2.0f) +
                     Boxes(BoxEntry(0.5f, 0.25f, 1, 2, 0.7f, 1.5f) + BoxEntry(-1, 0, 0.5f, 0.5f, 0, 1, true),
                           0.1f, 0) +
                     Circles(CircleEntry(0, 1, 0.4f, 2.0f), 0, 0.5f) +
                     Meshes(MeshEntry({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.5f)));
    LoadScene(SceneXml(SpaceXml("Space_1", object)));
    // Copies numbers instead of pointers, since the reload replaces the body, and looks the body
    // up anew at each call. The values follow the order of Box2D's fixture list, so the comparison
    // also demands that the reload creates the fixtures in the same order.
    auto snapshot = [this]
    {
        std::vector<std::vector<float>> shapes;
        const b2Body* body = BodyOf("Space_1/Thing")->body;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        {
            std::vector<float> v{f->GetDensity(), f->GetFriction(), f->IsSensor() ? 1.0f : 0.0f};
            if (f->GetType() == b2Shape::e_polygon)
                for (int32 i = 0; i < PolygonOf(f).m_count; ++i)
                    v.insert(v.end(), {PolygonOf(f).m_vertices[i].x, PolygonOf(f).m_vertices[i].y});
            else
            {
                const auto* c = static_cast<const b2CircleShape*>(f->GetShape());
                v.insert(v.end(), {c->m_p.x, c->m_p.y, c->m_radius});
            }
            shapes.push_back(v);
        }
        return shapes;
    };
    const auto before = snapshot();
    ASSERT_EQ(before.size(), 4u);
    ASSERT_TRUE(Factory::Instance()->SaveScene("./data/Scenes/saved.xml"));
    LoadScene(ScratchDirectory::Read("./data/Scenes/saved.xml"), "reloaded.xml");
    const auto after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        // The lengths tell the shapes apart: 3 + 2 * 4 = 11 values for a box, 3 + 3 = 6 for a
        // circle. Equal lengths also keep the inner loop in range.
        ASSERT_EQ(after[i].size(), before[i].size()) << "fixture " << i;
        for (size_t k = 0; k < before[i].size(); ++k)
            EXPECT_NEAR(after[i][k], before[i][k], 1e-5f)
                << "fixture " << i << " value " << k << " (a rotated box keeps its shape)";
    }
}

TEST_F(ColliderTest, SensorFixtureLetsBodiesPassThrough)
{
    LoadScene(SceneXml(SpaceXml("Space_1", ObjectXml("Zone", TransformXml(0, 0) + RigidbodyXml(true) +
                                                                 Boxes(BoxEntry(0, 0, 10, 1, 0, 1, true))) +
                                               Crate("Box", 0, 2))));
    Step(90);
    // 90 steps of 1/60 s are a free fall of about 11 m; a solid zone would have held the crate
    // above 0.
    EXPECT_LT(BodyOf("Space_1/Box")->body->GetPosition().y, -1.0f);
}

TEST_F(ColliderTest, CircleRebuildKeepsItsPlaceRelativeToTheNewOffset)
{
    LoadScene(
        SceneXml(SpaceXml("Space_1", ObjectXml("Ball", TransformXml(0, 0) + RigidbodyXml(true) +
                                                           Circles(CircleEntry(1, 0, -2, 1.0f), 0, 1)))));
    auto* collider = Find("Space_1/Ball")->GetComponent<ColliderCircle>();
    b2Fixture* old = collider->Entries()[0].fixture;
    const auto* circle = static_cast<const b2CircleShape*>(old->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 1.0f) << "a radius that is not positive becomes 1";
    EXPECT_FLOAT_EQ(circle->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(circle->m_p.y, 1.0f);
    old->SetFriction(0.7f);
    collider->offset = {2, 2};
    // The circle keeps its place relative to the collider offset: (1, 1) less the old offset (0,
    // 1) is (1, 0), and the new offset (2, 2) makes it (3, 2). The friction set on the live
    // fixture is carried over.
    collider->RebuildFixtures();
    const b2Fixture* rebuilt = collider->Entries()[0].fixture;
    ASSERT_NE(rebuilt, nullptr);
    // The old shape was freed with its fixture, so circle must point at the new one before it is
    // read.
    circle = static_cast<const b2CircleShape*>(rebuilt->GetShape());
    EXPECT_FLOAT_EQ(circle->m_p.x, 3.0f);
    EXPECT_FLOAT_EQ(circle->m_p.y, 2.0f);
    EXPECT_FLOAT_EQ(rebuilt->GetFriction(), 0.7f);
    EXPECT_EQ(BodyOf("Space_1/Ball")->body->GetFixtureList()->GetNext(), nullptr)
        << "the old fixture is gone";
}

TEST_F(ColliderTest, BoxRebuildFollowsTheColliderOffsetAndKeepsTheMaterial)
{
    LoadScene(
        SceneXml(SpaceXml("Space_1", ObjectXml("Box", TransformXml(0, 0) + RigidbodyXml(true, 2.0f) +
                                                          Boxes(BoxEntry(0, 1, 2, 2, 0, 1.5f, true))))));
    auto* collider = Find("Space_1/Box")->GetComponent<ColliderBox>();
    collider->Entries()[0].fixture->SetRestitution(0.4f);
    collider->offset = {3, 0};
    collider->RebuildFixtures();
    const b2Fixture* rebuilt = collider->Entries()[0].fixture;
    ASSERT_NE(rebuilt, nullptr);
    // Centre (0, 1) plus offset (3, 0) with sides of 2: x starts at 2 and y ends at 2.
    const b2AABB box = Bounds(PolygonOf(rebuilt));
    EXPECT_NEAR(box.lowerBound.x, 2.0f, 1e-5f);
    EXPECT_NEAR(box.upperBound.y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(rebuilt->GetRestitution(), 0.4f);
    // 1.5 from the entry times the rigidbody's 2; a rebuild that multiplied once more would give
    // 6.
    EXPECT_FLOAT_EQ(rebuilt->GetDensity(), 3.0f);
    EXPECT_TRUE(rebuilt->IsSensor());
    EXPECT_EQ(BodyOf("Space_1/Box")->body->GetFixtureList()->GetNext(), nullptr);
}

TEST_F(ColliderTest, MultiMeshUsesTheFirstEightVerticesAndScalesOnRequest)
{
    std::vector<std::pair<float, float>> ten;
    // Nine steps of 0.6 make 5.4 radians, less than a full turn, so the ten points are distinct
    // and form a convex outline. By default a Box2D polygon holds at most 8 vertices, so the last
    // two are left out.
    for (int i = 0; i < 10; ++i)
        ten.push_back({std::cos(0.6f * static_cast<float>(i)), std::sin(0.6f * static_cast<float>(i))});
    LoadScene(SceneXml(SpaceXml(
        "Space_1", ObjectXml("Mesh", TransformXml(0, 0) + RigidbodyXml(true) +
                                         Meshes(MeshEntry(ten) + MeshEntry({{0, 0}, {2, 0}, {0, 1}}))))));
    auto* collider = Find("Space_1/Mesh")->GetComponent<ColliderMultiMesh>();
    ASSERT_EQ(collider->Entries().size(), 2u);
    EXPECT_EQ(collider->Entries()[0].vertices.size(), 8u);
    EXPECT_EQ(PolygonOf(collider->Entries()[0].fixture).m_count, 8);
    EventHandler::Instance()->SendTo(ScaleRatioEvent(2.0f, 3.0f), collider);
    // Entry 1 is the triangle (0, 0), (2, 0), (0, 1); scaled by 2 and 3 it reaches 4 in x and 3 in
    // y.
    const b2AABB scaled = Bounds(PolygonOf(collider->Entries()[1].fixture));
    EXPECT_NEAR(scaled.upperBound.x, 4.0f, 1e-5f);
    EXPECT_NEAR(scaled.upperBound.y, 3.0f, 1e-5f);
    // A ratio of zero would flatten the polygons: they keep their shape.
    EventHandler::Instance()->SendTo(ScaleRatioEvent(0.0f, 1.0f), collider);
    EXPECT_NEAR(Bounds(PolygonOf(collider->Entries()[1].fixture)).upperBound.x, 4.0f, 1e-5f);
}

TEST_F(ColliderTest, FixtureOutlinesGoToTheDebugLinesWhenTheyAreOn)
{
    LoadScene(SceneXml(SpaceXml(
        "Space_1", ObjectXml("Box", TransformXml(0, 0) + RigidbodyXml(true) +
                                        Boxes(BoxEntry(0, 0, 1, 1) + BoxEntry(3, 0, 1, 1, 0, 1, true))))));
    Step(1);
    EXPECT_TRUE(DebugLines::Points().empty()) << "nothing is kept while the overlay is off";
    DebugLines::SetEnabled(true);
    Step(1);
    // Body rectangle (4 segments) + two fixture boxes (4 each).
    EXPECT_EQ(DebugLines::Points().size(), 2u * 12u);
    const auto& colors = DebugLines::Colors();
    EXPECT_TRUE(std::find(colors.begin(), colors.end(), Color{0, 0, 1, 1}) != colors.end())
        << "sensor in blue";
    EXPECT_TRUE(std::find(colors.begin(), colors.end(), Color{0, 1, 0, 1}) != colors.end())
        << "solid in green";
    // The switch is static state; left on, it would stay on for the tests that follow.
    DebugLines::SetEnabled(false);
}

TEST_F(ColliderTest, ColliderWithoutRigidbodySaysSoAtInitialize)
{
    LoadScene(SceneXml(SpaceXml("Space_1", "")));
    GameObject* object = Factory::Instance()->CreateGameObject("Loose");
    auto* collider = static_cast<ColliderBox*>(Factory::Instance()->Create("Engine::ColliderBox", ""));
    // Linking by hand takes both halves: the object's component list, through which the collider
    // goes when the object is deleted, and the owner pointer.
    object->components.push_back(collider);
    collider->owner = object;
    collider->Initialize();
    EXPECT_THAT(Log(), testing::HasSubstr("Fixture owner missing\n"));
    delete object;
}

} // namespace Testing
