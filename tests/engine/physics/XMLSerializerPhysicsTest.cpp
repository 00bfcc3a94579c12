/*
 * Writes physics records with XMLSerializer, parses the text again and compares the Box2D values;
 * hand-written texts supply the malformed cases. Fixture definitions and polygons are read into
 * objects the caller provides, and these stay as they were when the record is missing or refused.
 * Reading a body definition instead creates a body in the physics manager's world, so the fixture
 * brings up the application, factory and physics manager before each test and takes them down in
 * reverse order.
 */
#include "engine/serialization/XMLSerializer.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/objects/Factory.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Engine::XMLSerializer;

namespace
{

std::unique_ptr<XMLSerializer> Parse(const std::string& text)
{
    return Testing::ParseXml(text);
}

/// The physics records need the physics manager's world.
class XMLSerializerPhysicsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Capture starts before anything else and ends last, so console output from start-up and
        // shutdown falls inside it too.
        Engine::Console::BeginCapture();
        Engine::Application::Create();
        Engine::Factory::Instance()->Initialize();
        Engine::PhysicsManager::Instance()->Initialize();
    }
    void TearDown() override
    {
        Engine::PhysicsManager::Instance()->Shutdown();
        Engine::Factory::Instance()->Shutdown();
        Engine::Application::Destroy();
        Engine::Console::EndCapture();
    }
};

TEST_F(XMLSerializerPhysicsTest, FixtureRecordIsAnEmptyElementFollowedByItsValues)
{
    XMLSerializer writer(XMLSerializer::Writing);
    // Each value differs from Box2D's own default (density 0, friction 0.2, no sensor, restitution
    // 0), so a field that was skipped cannot pass for one that was handled.
    b2FixtureDef def;
    def.density = 2.0f;
    def.friction = 0.5f;
    def.isSensor = true;
    def.restitution = 0.25f;
    writer.WriteFixtureDef("Fixture_def", &def);
    const std::string text = writer.ToText();
    // The named element is only a marker: the values follow it as siblings, not as children.
    EXPECT_THAT(text,
                testing::HasSubstr(
                    "<Fixture_def/>\n    <Density value=\"2.000000\"/>\n    <Friction value=\"0.500000\"/>\n"
                    "    <isSensor value=\"true\"/>\n    <Restitution value=\"0.250000\"/>"));
    auto reader = Parse(text);
    b2FixtureDef read;
    reader->ReadFixtureDef("Fixture_def", &read);
    EXPECT_FLOAT_EQ(read.density, 2.0f);
    EXPECT_TRUE(read.isSensor);
    // The text does hold a Density, but no Fixture_properties marker, so the default density of 0
    // must survive.
    b2FixtureDef untouched;
    reader->ReadFixtureDef("Fixture_properties", &untouched);
    EXPECT_FLOAT_EQ(untouched.density, 0.0f) << "without its element the record is not read";
}

TEST_F(XMLSerializerPhysicsTest, PolygonRoundTripsAndBadPolygonsAreRefused)
{
    // WritePolygon takes a fixture, and Box2D fixtures exist only on a body. This local world
    // supplies one without touching the manager's world.
    b2World world(b2Vec2(0, 0));
    b2BodyDef bodyDef;
    b2Body* body = world.CreateBody(&bodyDef);
    b2PolygonShape triangle;
    const b2Vec2 points[3] = {{0, 0}, {2, 0}, {0, 1}};
    triangle.Set(points, 3);
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &triangle;
    fixtureDef.isSensor = true;
    const b2Fixture* fixture = body->CreateFixture(&fixtureDef);
    XMLSerializer writer(XMLSerializer::Writing);
    writer.WritePolygon("Shape", fixture);
    auto reader = Parse(writer.ToText());
    b2PolygonShape read;
    bool sensor = false;
    reader->ReadPolygon("Shape", &read, &sensor);
    EXPECT_TRUE(sensor);
    ASSERT_EQ(read.m_count, 3);
    // Compared with the shape's own vertices, not with points, because Set builds a convex hull
    // and may reorder what it is given.
    EXPECT_FLOAT_EQ(read.m_vertices[1].x, triangle.m_vertices[1].x);

    // Two vertices are too few for a polygon, 99 exceed Box2D's maximum, and the last three lie on
    // the line y = x and enclose no area.
    for (const char* bad :
         {"<root><Shape><Vtx_count value=\"2\"/></Shape></root>",
          "<root><Shape><Vtx_count value=\"99\"/></Shape></root>",
          "<root><Shape><Vtx_count value=\"3\"/><Vtx_0 x=\"0\" y=\"0\"/><Vtx_1 x=\"1\" y=\"1\"/>"
          "<Vtx_2 x=\"2\" y=\"2\"/></Shape></root>"})
    {
        // A box has 4 vertices, a count that none of the bad records gives, so finding 4
        // afterwards shows it was not overwritten. The null argument shows that the sensor flag is
        // optional.
        b2PolygonShape kept;
        kept.SetAsBox(3, 3);
        Parse(bad)->ReadPolygon("Shape", &kept, nullptr);
        EXPECT_EQ(kept.m_count, 4) << bad << " leaves the destination unchanged";
    }
}

TEST_F(XMLSerializerPhysicsTest, BodyRecordCreatesAListedBody)
{
    // Type 2 is b2_dynamicBody. The values sit directly under the root, and the body is created
    // although no element is called Body.
    auto reader = Parse("<root><Type value=\"2\"/><Fixed_rot value=\"true\"/><Angle value=\"0.5\"/>"
                        "<Gravity_scale value=\"-1\"/></root>");
    b2Body* body = nullptr;
    reader->ReadBodyDef("Body", &body);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), -1.0f);
    Engine::World* world = Engine::PhysicsManager::Instance()->GetWorld();
    // The new body is appended to the world's own list as well as being returned through the
    // pointer.
    EXPECT_EQ(world->bodies.back(), body);
    XMLSerializer writer(XMLSerializer::Writing);
    writer.WriteBodyDef("Body", body);
    EXPECT_THAT(writer.ToText(), testing::HasSubstr("<Angle value=\"0.500000\"/>"));

    b2Body* odd = nullptr;
    // Box2D's body types run from 0 to 2, so 7 matches none of them.
    Parse("<root><Type value=\"7\"/></root>")->ReadBodyDef("Body", &odd);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetType(), b2_staticBody) << "an unknown body type reads as static";
}

} // namespace
