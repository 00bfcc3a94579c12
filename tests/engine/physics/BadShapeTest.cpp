/*
 * Feeds malformed collider, rigidbody and transform values through the scene loader and checks
 * that the simulation goes on. Cases supplies the component text of one object, which is loaded
 * between the ground and a witness crate and then stepped. The test compares the console text and
 * the number of fixtures with the case, looks for finite positions, and finally saves and reloads
 * the scene to see that the corrected values can be read back.
 */
#include "PhysicsFixture.h"

#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <cmath>

using namespace Engine;
using namespace Testing::PhysicsXml;

namespace Testing
{

namespace
{
// One malformed object together with what is expected of it after loading.
struct BadShape
{
    // Also becomes the test's name, so it has to stay unique after spaces and signs are turned
    // into underscores.
    const char* name;
    std::string components;
    /// A line the console must show (empty when the fallback is silent).
    const char* message;
    // Fixtures left on the body: 1 when a usable shape was put in place, 0 when the entry was
    // refused.
    int fixtures;
};

// Takes attributes as text so that a case can spell out nan, inf or 1e30 exactly as a file would.
// The offset and size are whole attribute lists, the rotation is just the value.
std::string RawBox(const std::string& offset, const std::string& size, const std::string& rotation = "0")
{
    return "<Engine::ColliderBox><Colliders><Box_><Fixture_def/><Density value=\"1\"/><Offset " + offset +
           "/><Rotation value=\"" + rotation + "\"/><Size " + size +
           "/></Box_></Colliders></Engine::ColliderBox>";
}

std::string RawCircle(const std::string& offset, const std::string& radius)
{
    return "<Engine::ColliderCircle><Colliders><Circle_><Fixture_properties/><Density value=\"1\"/><Offset " +
           offset + "/><Radius value=\"" + radius + "\"/></Circle_></Colliders></Engine::ColliderCircle>";
}

// The caller writes the size and the entries itself, so the two can disagree, as in the case that
// declares 4000000000 entries and gives none.
std::string RawMesh(const std::string& listBody)
{
    return "<Engine::ColliderMultiMesh><Colliders><Fixture_><Fixture_properties/><Density value=\"1\"/>"
           "<Fixture_vertices>" +
           listBody + "</Fixture_vertices></Fixture_></Colliders></Engine::ColliderMultiMesh>";
}

// Placed at x = 8, well away from the witness at x = -5.
const std::string Body = TransformXml(8, 2) + RigidbodyXml(false);

// Degenerate or unreadable values are replaced and still give one fixture. Finite but huge
// collider values, such as a side of 1e30 or an offset of 1e20, leave the body without one. A
// transform at 1e30 is corrected itself, so its box keeps the fixture.
std::vector<BadShape> Cases()
{
    // Some cases are nearly valid on purpose: the sliver is a triangle with an area of 50 * 0.0001
    // / 2 = 0.0025 that counts as collinear, and in the repeated vertices the fourth differs by
    // just 0.001.
    return {
        {"two vertices", Body + Meshes(MeshEntry({{0, 0}, {1, 0}})),
         "fewer than 3 vertices: the fallback square", 1},
        {"nine vertices",
         Body + Meshes(MeshEntry(
                    {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-0.5f, 0.2f}})),
         "the first 8 are used", 1},
        {"repeated vertices", Body + Meshes(MeshEntry({{1, 1}, {1, 1}, {1, 1}, {1, 1.001f}})),
         "vertices repeat", 1},
        {"collinear vertices", Body + Meshes(MeshEntry({{0, 0}, {1, 0}, {2, 0}, {3, 0}})), "collinear", 1},
        {"sliver without area", Body + Meshes(MeshEntry({{0, 0}, {50, 0}, {25, 0.0001f}})), "collinear", 1},
        {"infinite vertex",
         Body + RawMesh("<Size value=\"3\"/><Value_0 x=\"0\" y=\"0\"/><Value_1 x=\"inf\" y=\"0\"/>"
                        "<Value_2 x=\"0\" y=\"nan\"/>"),
         "Invalid value", 1},
        {"absurd list size", Body + RawMesh("<Size value=\"4000000000\"/>"), "declares 4000000000 entries",
         1},
        {"zero box", Body + Boxes(BoxEntry(0, 0, 0, 0)), "", 1},
        {"negative box side", Body + Boxes(BoxEntry(0, 0, -3, 2)), "", 1},
        {"microscopic box", Body + Boxes(BoxEntry(0, 0, 1e-9f, 1e-9f)), "", 1},
        {"enormous box", Body + RawBox("x=\"0\" y=\"0\"", "x=\"1e30\" y=\"1\""),
         "out-of-range offset, size or rotation", 0},
        {"NaN box offset", Body + RawBox("x=\"nan\" y=\"0\"", "x=\"1\" y=\"1\"", "inf"), "Invalid value", 1},
        {"zero radius", Body + Circles(CircleEntry(0, 0, 0)), "", 1},
        {"infinite radius", Body + RawCircle("x=\"0\" y=\"0\"", "inf"), "Invalid value", 1},
        {"far circle", Body + RawCircle("x=\"1e20\" y=\"0\"", "1"), "out-of-range offset or radius", 0},
        {"negative material",
         Body + "<Engine::ColliderBox><Colliders><Box_><Fixture_def/><Density value=\"-5\"/><Friction "
                "value=\"-1\"/>"
                "<Size x=\"1\" y=\"1\"/></Box_></Colliders></Engine::ColliderBox>",
         "density out of range, friction out of range", 1},
        {"bad rigidbody density",
         TransformXml(8, 2) + "<Engine::Rigidbody><Density value=\"-2\"/></Engine::Rigidbody>" +
             Boxes(BoxEntry(0, 0, 1, 1)),
         "is not a positive density", 1},
        {"NaN transform",
         "<Engine::TransformComp><Local><Translate x=\"nan\" y=\"inf\"/></Local></Engine::TransformComp>" +
             RigidbodyXml(false) + Boxes(BoxEntry(0, 0, 1, 1)),
         "Invalid value", 1},
        {"far transform", TransformXml(1e30f, 0) + RigidbodyXml(false) + Boxes(BoxEntry(0, 0, 1, 1)),
         "not finite or out of range", 1},
    };
}
} // namespace

// Uses WithParamInterface because PhysicsTest already brings the testing::Test base; TestWithParam
// would add a second one.
class BadShapeTest : public PhysicsTest, public testing::WithParamInterface<BadShape>
{
};

TEST_P(BadShapeTest, LeavesTheGameRunningAndTheRestOfTheSceneIntact)
{
    const BadShape& c = GetParam();
    // The witness stands after the bad object in the file, so its presence also shows that loading
    // went on past the bad entry.
    LoadScene(
        SceneXml(SpaceXml("Space_1", Ground() + ObjectXml("Bad", c.components) + Crate("Witness", -5, 3))));
    Step(120);
    // An empty message marks a silent fallback, where there is no console text to compare.
    if (*c.message)
    {
        EXPECT_THAT(Log(), testing::HasSubstr(c.message)) << c.name;
    }
    Rigidbody* witness = BodyOf("Space_1/Witness");
    ASSERT_NE(witness, nullptr);
    // The crate starts at height 3 and comes to rest with its centre 0.5 above the ground.
    EXPECT_NEAR(witness->body->GetPosition().y, 0.5f, 0.02f)
        << c.name << ": the witness fell onto the ground";
    Rigidbody* bad = BodyOf("Space_1/Bad");
    ASSERT_NE(bad, nullptr) << c.name;
    // The body is expected even when its shape was refused and it has no fixtures.
    ASSERT_NE(bad->body, nullptr) << c.name;
    int fixtures = 0;
    // Box2D keeps the fixtures of a body in a linked list, so they are counted by walking it.
    for (const b2Fixture* f = bad->body->GetFixtureList(); f; f = f->GetNext())
        ++fixtures;
    EXPECT_EQ(fixtures, c.fixtures) << c.name;
    const b2Vec2 p = bad->body->GetPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(bad->body->GetAngle())) << c.name;
    // This reference and the body pointers above belong to the loaded scene and must not be used
    // after the reload below.
    const Transform2D& t = Find("Space_1/Bad")->GetComponent<TransformComp>()->local;
    EXPECT_TRUE(std::isfinite(t.translateX) && std::isfinite(t.translateY) && std::isfinite(t.rotation))
        << c.name;
    // Saving the scene with the corrected entries and reading it back works too.
    ASSERT_TRUE(Factory::Instance()->SaveScene("./data/Scenes/bad_saved.xml"));
    // The saved file is already the current scene, so its text is loaded under another name.
    LoadScene(ScratchDirectory::Read("./data/Scenes/bad_saved.xml"), "bad_reloaded.xml");
    Step(10);
    EXPECT_NE(BodyOf("Space_1/Witness"), nullptr) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Malformed, BadShapeTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadShape>& info)
                         {
                             // GoogleTest accepts letters, digits and underscores in a test name,
                             // so "NaN box offset" becomes "NaN_box_offset".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace Testing
