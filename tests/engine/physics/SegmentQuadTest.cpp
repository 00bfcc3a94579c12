// The band a segment sweeps: its corners from the segment's normal, relative to an origin; segments
// without length give none; the polygon goes through the shape check.
#include "engine/physics/SegmentQuad.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace Engine;

TEST(SegmentQuadTest, CornersLieAHalfWidthEachSideOfBothEndsRelativeToTheOrigin)
{
    // d = (3, 4), |d| = 5: the unit normal is (-0.8, 0.6), a half width of 0.5 moves (-0.4, 0.3).
    Vec2 corners[4];
    ASSERT_TRUE(SegmentQuad::Corners({1, 1}, {4, 5}, 0.5f, {1, 1}, corners));
    const Vec2 expected[4] = {{-0.4f, 0.3f}, {0.4f, -0.3f}, {3.4f, 3.7f}, {2.6f, 4.3f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-6f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-6f) << "corner " << i;
    }
    // The same segment seen from another origin is the same band moved.
    Vec2 moved[4];
    ASSERT_TRUE(SegmentQuad::Corners({1, 1}, {4, 5}, 0.5f, {-2, 3}, moved));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(moved[i].x, expected[i].x + 3.0f, 1e-5f) << "corner " << i;
        EXPECT_NEAR(moved[i].y, expected[i].y - 2.0f, 1e-5f) << "corner " << i;
    }
}

TEST(SegmentQuadTest, SegmentsWithoutADirectionGiveNoBand)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        Vec2 a;
        Vec2 b;
        bool band;
    };
    const Case cases[] = {
        {"both ends the same point", {2, 3}, {2, 3}, false},
        {"half the shortest length", {2, 3}, {2 + SegmentQuad::MinLength / 2, 3}, false},
        {"twice the shortest length", {0, 0}, {0, 2 * SegmentQuad::MinLength}, true},
        {"an end at infinity", {0, 0}, {inf, 0}, false},
        {"an end not a number", {0, 0}, {1, nan}, false},
    };
    for (const Case& c : cases)
    {
        Vec2 corners[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
        EXPECT_EQ(SegmentQuad::Corners(c.a, c.b, 0.05f, {0, 0}, corners), c.band) << c.what;
        if (!c.band)
        {
            for (const Vec2& corner : corners)
                EXPECT_EQ(corner, (Vec2{7, 7})) << c.what << ": the corners are left as they were";
        }
        b2PolygonShape shape;
        std::string problem;
        if (!c.band)
        {
            EXPECT_FALSE(SegmentQuad::MakePolygon(c.a, c.b, 0.05f, {0, 0}, shape, problem)) << c.what;
            EXPECT_FALSE(problem.empty()) << c.what << ": the refusal says why";
        }
    }
}

TEST(SegmentQuadTest, ThePolygonIsTheBandOrARefusalWithItsReason)
{
    b2PolygonShape shape;
    std::string problem;
    ASSERT_TRUE(SegmentQuad::MakePolygon({10, -2}, {13, 2}, 0.05f, {10, -2}, shape, problem)) << problem;
    ASSERT_EQ(shape.m_count, 4);
    Vec2 corners[4];
    ASSERT_TRUE(SegmentQuad::Corners({10, -2}, {13, 2}, 0.05f, {10, -2}, corners));
    for (const Vec2& corner : corners)
    {
        const bool found =
            std::any_of(shape.m_vertices, shape.m_vertices + shape.m_count,
                        [&](const b2Vec2& v)
                        { return std::abs(v.x - corner.x) < 1e-5f && std::abs(v.y - corner.y) < 1e-5f; });
        EXPECT_TRUE(found) << "corner (" << corner.x << ", " << corner.y << ") is a vertex of the polygon";
    }
    b2MassData mass;
    shape.ComputeMass(&mass, 1.0f);
    EXPECT_NEAR(mass.mass, 5.0f * 0.1f, 1e-4f) << "the band's area is its length times its width";

    // Long enough for a direction, too short for Box2D: the ends weld into a sliver.
    problem.clear();
    EXPECT_FALSE(SegmentQuad::MakePolygon({0, 0}, {0.001f, 0}, 0.05f, {0, 0}, shape, problem));
    EXPECT_FALSE(problem.empty());
    // Beyond the range the shape check accepts.
    problem.clear();
    EXPECT_FALSE(SegmentQuad::MakePolygon({0, 0}, {5.0e5f, 0}, 0.05f, {0, 0}, shape, problem));
    EXPECT_FALSE(problem.empty());
}
