/*
 * Draws level lines over a static ground, with sleeping allowed for strokes at rest, and watches
 * Box2D put their bodies to sleep and wake them again. The fixture switches the setting on before
 * the level loads and off in teardown, because it is set through a static call and would otherwise
 * carry over into later tests. Each test drags lines with the scripted mouse, runs enough frames
 * for them to fall and settle, and then reads height and wakefulness from the body behind the
 * stroke.
 */
#include "DrawingFixture.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/StrokeGeometry.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

/// Strokes made with RestingStrokesSleep on, over a ground whose top is at y = -2.
class RestingStrokeTest : public DrawingTest
{
  protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        Game::StrokeGeometry::SetRestingStrokesSleep(true);
        Load(MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, Brushes(true, false, false)));
    }
    void TearDown() override
    {
        Game::StrokeGeometry::SetRestingStrokesSleep(false);
        DrawingTest::TearDown();
    }
    /// A level line drawn at height y from x0 to x1; returns its stroke object.
    GameObject* Line(float y, float x0, float x1)
    {
        // The newest stroke is taken to be the last in the list. When a drag yields no stroke but
        // an older one exists, the older one is returned, so a caller drawing a second line has to
        // compare the two.
        Drag({x0, y}, {{x1, y}});
        Game::BrushManager* manager = Manager();
        return manager->strokes.empty() ? nullptr : manager->strokes.back();
    }
    static b2Body* Body(GameObject* stroke) { return stroke->GetComponent<Rigidbody>()->body; }

    /// Where a line's body rests on the ground: half its width and both polygon skins above the top.
    static constexpr float OnGround = -2.0f + 0.05f + 2.0f * b2_polygonRadius;
};

TEST_F(RestingStrokeTest, ALineAtRestSleepsAndALineLandingOnItWakesIt)
{
    GameObject* lower = Line(1.0f, -1.0f, 1.0f);
    ASSERT_NE(lower, nullptr);
    EXPECT_TRUE(Body(lower)->IsSleepingAllowed());
    // Box2D lets a body sleep only after it has been nearly still for a while, so the frames must
    // cover the fall and that wait.
    Frame(300);
    ASSERT_NEAR(Body(lower)->GetPosition().y, OnGround, 0.005f) << "the line rests on the ground";
    EXPECT_FALSE(Body(lower)->IsAwake()) << "and sleeps there";
    GameObject* upper = Line(1.0f, -0.8f, 0.8f);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(upper, lower);
    // Wakefulness is sampled after each frame, since the lower line may have gone back to sleep by
    // the end of the loop.
    bool lowerWoke = false;
    for (int frame = 0; frame < 120; ++frame)
    {
        Frame();
        lowerWoke = lowerWoke || Body(lower)->IsAwake();
    }
    EXPECT_TRUE(lowerWoke) << "the line landing on it wakes it";
    Frame(300);
    // Each line is 0.1 thick, so stacked centres lie at least 0.1 apart; 0.09 leaves a little
    // slack.
    EXPECT_GT(Body(upper)->GetPosition().y, Body(lower)->GetPosition().y + 0.09f)
        << "the second line lies on the first";
    EXPECT_FALSE(Body(upper)->IsAwake()) << "both sleep again once at rest";
    EXPECT_FALSE(Body(lower)->IsAwake());
}

TEST_F(RestingStrokeTest, ALineAsleepOnAnErasedLineFallsToTheGround)
{
    GameObject* lower = Line(1.0f, -1.0f, 1.0f);
    ASSERT_NE(lower, nullptr);
    Frame(300);
    GameObject* upper = Line(1.0f, -0.8f, 0.8f);
    ASSERT_NE(upper, nullptr);
    Frame(400);
    ASSERT_FALSE(Body(upper)->IsAwake()) << "the upper line sleeps on the lower one";
    const float restingY = Body(upper)->GetPosition().y;
    // Shows that the line really lies on the other one; had it slid off to the ground, the last
    // check would pass without anything having fallen.
    ASSERT_GT(restingY, OnGround + 0.09f);
    b2Body* upperBody = Body(upper);
    // A sleeping body is not moved by the simulation, so unless the erasure wakes it, the upper
    // line would hang at its old height.
    Manager()->EraseStroke(lower);
    Frame(120);
    EXPECT_NEAR(upperBody->GetPosition().y, OnGround, 0.005f)
        << "with the line under it erased it falls onto the ground (it rested at " << restingY << ")";
}

} // namespace Testing
