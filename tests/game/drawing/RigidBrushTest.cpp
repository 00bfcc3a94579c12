/*
 * Plays cursor, button and Shift input into a loaded scene frame by frame and checks what a rigid
 * stroke turns into: a chain of box fixtures on one dynamic body for a line, a single circle for a
 * disc, or nothing when the stroke is too short. A test loads its scene, moves the cursor and
 * presses, steps frames while the stroke grows, then releases and steps once more before looking
 * at the result. During the stroke the checks read the brush's sampled points and the shared
 * preview; afterwards they read the finished object from the manager's stroke list.
 */
#include "DrawingFixture.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderMultiMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/PreviewLine.h"
#include "game/drawing/RigidBrush.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <cmath>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
/// Extents of a polygon fixture along the line direction (x) and across it (y), for a line along x.
Vec2 Extents(const b2Fixture* fixture)
{
    // The cast is unchecked, so the fixture must hold a polygon; a disc's circle fixture must not
    // be passed in. The vertices are in the body's own space, so the body falling or turning does
    // not change the result.
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < polygon->m_count; ++i)
    {
        minX = std::min(minX, polygon->m_vertices[i].x);
        maxX = std::max(maxX, polygon->m_vertices[i].x);
        minY = std::min(minY, polygon->m_vertices[i].y);
        maxY = std::max(maxY, polygon->m_vertices[i].y);
    }
    return {maxX - minX, maxY - minY};
}

// The ground's top is at y = -2, and the strokes are drawn well above it, so they start in empty
// space.
std::string RigidScene()
{
    return MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, Brushes(true, false, false));
}
} // namespace

class RigidBrushTest : public DrawingTest
{
};

// Follows one line from press to finished object. The cursor jumps a whole unit between two
// frames, so the brush has to fill the gap itself: points every 0.1 from x = 0 to x = 1 make 11
// points, and each neighbouring pair becomes one quad, 10 in all.
TEST_F(RigidBrushTest, AJumpOfOneUnitInOneFrameGivesElevenPointsAndTenThinQuads)
{
    Load(RigidScene());
    Game::BrushManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    MoveTo({0.0f, 1.0f});
    Frame();
    Press();
    Frame();
    ASSERT_TRUE(manager->drawing) << "a press on empty space starts a stroke";
    EXPECT_EQ(Counter()->started, 1) << "the player's components hear that drawing started";
    MoveTo({1.0f, 1.0f});
    Frame();
    Frame(); // the preview shows what the last frame sampled
    // Read before the release, while the brush still holds the stroke in progress.
    const auto& points = manager->CurrentBrush()->points;
    ASSERT_EQ(points.size(), 11u);
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR(points[i].x, 0.1f * static_cast<float>(i), 1e-4f) << "point " << i;
        EXPECT_NEAR(points[i].y, 1.0f, 1e-6f) << "point " << i;
    }
    Release();
    Frame();
    EXPECT_FALSE(manager->drawing);
    EXPECT_EQ(Counter()->ended, 1);
    ASSERT_EQ(manager->strokes.size(), 1u);
    GameObject* stroke = manager->strokes[0];
    EXPECT_FALSE(stroke->saveEnabled) << "strokes never reach a saved file";
    EXPECT_EQ(stroke->owner, static_cast<GameObject*>(Scene::Instance()->FindSpace("Space_1")))
        << "strokes live under the root of the player's tree";
    const auto* transform = stroke->GetComponent<TransformComp>();
    ASSERT_NE(transform, nullptr);
    auto* collider = stroke->GetComponent<ColliderMultiMesh>();
    ASSERT_NE(collider, nullptr);
    ASSERT_EQ(collider->Entries().size(), 10u);
    for (const auto& entry : collider->Entries())
    {
        ASSERT_NE(entry.fixture, nullptr);
        // Each quad is as long as the point spacing and as wide as the line, both 0.1; the resting
        // height checked in the falling test relies on half that width.
        const Vec2 size = Extents(entry.fixture);
        EXPECT_NEAR(size.x, 0.1f, 1e-4f);
        EXPECT_NEAR(size.y, 0.1f, 1e-4f);
        EXPECT_NEAR(entry.fixture->GetFriction(), 0.2f, 1e-6f);
        EXPECT_NEAR(entry.fixture->GetDensity(), 1.0f, 1e-6f);
        EXPECT_EQ(entry.fixture->GetRestitution(), 0.0f);
        EXPECT_FALSE(entry.fixture->IsSensor());
    }
    const b2Body* body = stroke->GetComponent<Rigidbody>()->body;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FALSE(body->IsSleepingAllowed());
    auto* sprite = stroke->GetComponent<MultiMeshSprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Z_Order, 100);
    EXPECT_EQ(sprite->Texture.lock(), ResourceReference::Cached<Texture>(Game::RigidBrush::LineTexture));
    EXPECT_EQ(sprite->ProgramShader.lock(),
              ResourceReference::Cached<ProgramShader>(Game::RigidBrush::LineProgram));
    ASSERT_NE(sprite->mesh, nullptr);
    // Ten segments of two triangles with three indices each: 10 * 2 * 3 = 60.
    EXPECT_EQ(sprite->mesh->indexCount, 60u) << "two triangles a segment";
    EXPECT_NEAR(sprite->Color.a, 0.3f, 1e-5f)
        << "ten segments: alpha 0.2 + 10 / 100, copied from the preview";
    EXPECT_FALSE(Game::PreviewLine::Sprite()->IsEnabled()) << "the preview hides when the stroke is built";
}

// The press alone starts a stroke, so its end is still announced once although no object comes of
// it; listeners get an end even for an empty stroke.
TEST_F(RigidBrushTest, AClickWithoutMovementBuildsNothing)
{
    Load(RigidScene());
    MoveTo({0.0f, 1.0f});
    Press();
    Frame();
    Release();
    Frame();
    EXPECT_FALSE(Manager()->drawing);
    EXPECT_TRUE(Manager()->strokes.empty());
    EXPECT_EQ(Counter()->ended, 1);
}

// Alpha is 0.2 plus a hundredth for each segment, up to a ceiling of 1.2. The 3 unit path has 30
// segments and gives 0.2 + 0.3 = 0.5. The second path is 2 + 2 + 4 + 3 + 2 = 13 units long, about
// 130 segments, which would give 1.5 and is held at 1.2.
TEST_F(RigidBrushTest, PreviewAlphaGrowsWithTheSegmentCount)
{
    struct Case
    {
        std::vector<Vec2> path;
        // Zero means the exact count is not checked, only that the path is long.
        size_t segments;
        float alpha;
    };
    const Case cases[] = {
        {{{3.0f, 1.0f}}, 30, 0.5f},
        {{{2.0f, 1.0f}, {2.0f, -1.0f}, {-2.0f, -1.0f}, {-2.0f, 2.0f}, {0.0f, 2.0f}}, 0, 1.2f},
    };
    for (const Case& c : cases)
    {
        // Loading again for each case starts it with an empty stroke list, so the manager is
        // fetched anew after the load.
        Load(RigidScene());
        Game::BrushManager* manager = Manager();
        MoveTo({0.0f, 1.0f});
        Press();
        Frame();
        for (const Vec2& p : c.path)
        {
            MoveTo(p);
            Frame();
        }
        Frame(); // the preview shows what the last frame sampled
        const size_t segments = manager->CurrentBrush()->points.size() - 1;
        if (c.segments)
            EXPECT_EQ(segments, c.segments);
        else
            EXPECT_GT(segments, 80u);
        EXPECT_NEAR(Game::PreviewLine::Sprite()->Color.a, c.alpha, 1e-5f) << segments << " segments";
        Release();
        Frame();
        ASSERT_EQ(manager->strokes.size(), 1u);
        EXPECT_NEAR(manager->strokes[0]->GetComponent<MultiMeshSprite>()->Color.a, c.alpha, 1e-5f)
            << "the line copies the preview colour";
    }
}

// Shift is already down at the press, which selects the disc. The press point (0, 1) is its centre
// and the cursor sets its radius: (0.3, 1.4) lies sqrt(0.09 + 0.16) = 0.5 away, so the scale,
// which is the diameter, is 1.0.
TEST_F(RigidBrushTest, ShiftAtThePressDrawsADiscEndedByShiftOrButton)
{
    struct Case
    {
        const char* name;
        bool releaseShiftFirst;
    };
    for (const Case c : {Case{"shift released first", true}, Case{"button released first", false}})
    {
        Load(RigidScene());
        Game::BrushManager* manager = Manager();
        KeyDown(Key::Shift);
        MoveTo({0.0f, 1.0f});
        Press();
        Frame();
        MoveTo({0.3f, 1.4f});
        Frame();
        ASSERT_TRUE(manager->drawing) << c.name;
        EXPECT_NEAR(Game::PreviewLine::Transform()->local.scaleX, 1.0f, 1e-4f)
            << c.name << ": the preview disc reaches the cursor";
        // Only one of the two is let go here, and that alone must finish the disc within the next
        // frame.
        if (c.releaseShiftFirst)
            KeyUp(Key::Shift);
        else
            Release();
        Frame();
        EXPECT_FALSE(manager->drawing) << c.name;
        ASSERT_EQ(manager->strokes.size(), 1u) << c.name;
        GameObject* disc = manager->strokes[0];
        const auto* collider = disc->GetComponent<ColliderCircle>();
        ASSERT_NE(collider, nullptr) << c.name;
        ASSERT_EQ(collider->Entries().size(), 1u);
        EXPECT_NEAR(collider->Entries()[0].fixture->GetShape()->m_radius, 0.5f, 1e-4f) << c.name;
        const auto* transform = disc->GetComponent<TransformComp>();
        EXPECT_NEAR(transform->local.scaleX, 1.0f, 1e-4f);
        EXPECT_NEAR(transform->local.translateX, 0.0f, 1e-3f);
        EXPECT_NEAR(transform->local.translateY, 1.0f, 0.01f) << "it began to fall in the frame it was built";
        const auto* sprite = disc->GetComponent<Sprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Texture.lock(), ResourceReference::Cached<Texture>(Game::RigidBrush::DiscTexture));
        EXPECT_EQ(disc->GetComponent<MultiMeshSprite>(), nullptr);
        // Letting go of the remaining input must not add a second stroke, and it leaves nothing
        // held down for the next case.
        if (c.releaseShiftFirst)
            Release();
        else
            KeyUp(Key::Shift);
        Frame();
        EXPECT_EQ(manager->strokes.size(), 1u) << c.name << ": the other release starts nothing";
    }
}

TEST_F(RigidBrushTest, ADrawnLineFallsAndNeverSleeps)
{
    Load(RigidScene());
    Drag({-1.0f, 1.0f}, {{1.0f, 1.0f}});
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    const b2Body* body = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
    Frame(30);
    EXPECT_LT(body->GetPosition().y, 0.0f) << "the line falls under gravity";
    // With the 30 frames before, this gives the line time to land and settle. With Box2D's usual
    // polygon radius of 0.01 the expected height is -2 + 0.05 + 0.02 = -1.93. Box2D would normally
    // put a body at rest to sleep after about half a second, so the awake check means something
    // only after this wait.
    Frame(300);
    // Half the line's width and Box2D's polygon skins of both bodies above the ground's top.
    EXPECT_NEAR(body->GetPosition().y, -2.0f + 0.05f + 2.0f * b2_polygonRadius, 0.005f)
        << "it comes to rest on the ground";
    EXPECT_TRUE(body->IsAwake()) << "and never sleeps";
    const auto* transform = Manager()->strokes[0]->GetComponent<TransformComp>();
    EXPECT_NEAR(transform->local.translateY, body->GetPosition().y, 1e-5f) << "the object follows its body";
}

TEST_F(RigidBrushTest, StrokesTooShortForBox2DYieldNoObject)
{
    // A camera showing 0.96 x 0.54 units: one pixel is a thousandth of a unit.
    Load(MainCamera(0, 0, 0.96f, 0.54f) + Ground(-2.0f) + Player(-4.0f, -1.5f, Brushes(true, false, false)));
    // MoveTo counts 100 pixels a unit: two pixels further is 0.002 units here, closer than Box2D welds.
    MoveTo({0.0f, 0.1f});
    Press();
    Frame();
    // Box2D merges polygon vertices closer than half its linear slop, 0.0025 by default. A quad
    // 0.002 long collapses to two distinct vertices, too few for a polygon, so the stroke must be
    // dropped before a fixture is made.
    MoveTo({0.02f, 0.1f});
    Release();
    Frame();
    EXPECT_FALSE(Manager()->drawing);
    EXPECT_TRUE(Manager()->strokes.empty()) << "a sliver Box2D cannot take is not built";
}

} // namespace Testing
