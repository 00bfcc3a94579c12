// The ground every scene-building fixture stands its objects on: a static box where its words put it.
#include "PhysicsFixture.h"

#include "engine/physics/Rigidbody.h"
#include "support/XmlPieces.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace Testing
{

class GroundPieceTest : public PhysicsTest
{
};

TEST_F(GroundPieceTest, TheGroundIsAStaticBoxOfItsWidthWithItsTopWhereAsked)
{
    struct Case
    {
        float top;
        float width;
        float friction;
    };
    const Case cases[] = {{0.0f, 40.0f, 0.2f}, {-4.0f, 60.0f, 0.2f}, {2.5f, 12.0f, 0.6f}};
    // One space a ground: every ground is named "Ground".
    std::string spaces;
    for (size_t i = 0; i < std::size(cases); ++i)
        spaces += XmlPieces::Space("Space_" + std::to_string(i),
                                   XmlPieces::Ground(cases[i].top, cases[i].width, cases[i].friction));
    LoadScene(XmlPieces::Scene(spaces));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const Engine::Rigidbody* ground = BodyOf("Space_" + std::to_string(i) + "/Ground");
        ASSERT_NE(ground, nullptr) << c.top;
        ASSERT_NE(ground->body, nullptr) << c.top;
        EXPECT_EQ(ground->body->GetType(), b2_staticBody) << c.top;
        const b2Fixture* fixture = ground->body->GetFixtureList();
        ASSERT_NE(fixture, nullptr) << c.top;
        EXPECT_EQ(fixture->GetNext(), nullptr) << c.top << ": one box";
        EXPECT_FALSE(fixture->IsSensor()) << c.top;
        EXPECT_FLOAT_EQ(fixture->GetFriction(), c.friction) << c.top;
        const b2AABB box = fixture->GetAABB(0);
        // Box2D pads a polygon's box by its skin (b2_polygonRadius).
        EXPECT_NEAR(box.upperBound.y, c.top, 0.02f) << c.top;
        EXPECT_NEAR(box.lowerBound.y, c.top - 1.0f, 0.02f) << c.top;
        EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, c.width, 0.05f) << c.top;
        EXPECT_NEAR(box.upperBound.x + box.lowerBound.x, 0.0f, 1e-3f) << c.top << ": centred on x = 0";
    }
}

} // namespace Testing
