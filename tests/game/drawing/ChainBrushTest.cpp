/*
 * Draws chains with the chain brush and checks the joints, links and sprite that come out of them.
 * Cursor movement is sampled into points; when the stroke ends, surplus points inside the anchor
 * bodies are trimmed and the rest become links joined one to the next. An end that lies in a body
 * is pinned to it, while an end in empty space stays loose. Further tests pull a finished chain
 * until it breaks, watch the preview's opacity while drawing, and call the trimming step directly
 * with hand-made points.
 */
#include "DrawingFixture.h"

#include "engine/graphics/ChainSprite.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/ChainComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/ChainBrush.h"
#include "game/drawing/IBrush.h"
#include "game/drawing/PreviewLine.h"

#include <box2d/box2d.h>

#include <cmath>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
std::string ChainScene(const std::string& extra = "")
{
    return MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, Brushes(false, true, false)) + extra;
}

// Tests the body's fixtures one by one and succeeds on the first hit. The body must not be null.
bool Inside(const b2Body* body, Vec2 p)
{
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->TestPoint({p.x, p.y}))
            return true;
    return false;
}
} // namespace

class ChainBrushTest : public DrawingTest
{
};

TEST_F(ChainBrushTest, AChainFromACrateToASecondBodyIsTrimmedAndPinnedAtBothEnds)
{
    Load(ChainScene(Crate("Left", -2.0f, 1.0f, true) + Crate("Right", 2.0f, 1.0f, true)));
    MoveTo({-2.0f, 1.0f});
    Frame();
    Press();
    Frame();
    ASSERT_TRUE(Manager()->drawing) << "a chain may start on exactly one body";
    EXPECT_EQ(Manager()->anchorBody, BodyOf("Space_1/Left"));
    // Stops at x -1.6, -1.2 and so on up to about 1.2, which stays short of the right crate. The
    // single move after the loop is then what reaches the second body.
    for (float x = -1.6f; x < 1.4f; x += 0.4f)
    {
        MoveTo({x, 1.0f});
        Frame();
        ASSERT_TRUE(Manager()->drawing) << "leaving the crate into empty space keeps drawing, at x " << x;
    }
    MoveTo({2.0f, 1.0f});
    Frame();
    EXPECT_FALSE(Manager()->drawing) << "reaching a second body ends the stroke";
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    GameObject* stroke = Manager()->strokes[0];
    const auto* chain = stroke->GetComponent<ChainComp>();
    ASSERT_NE(chain, nullptr);
    const b2Body* left = BodyOf("Space_1/Left");
    const b2Body* right = BodyOf("Space_1/Right");
    EXPECT_EQ(chain->startBody, left);
    EXPECT_EQ(chain->endBody, right);
    const auto& points = chain->points;
    // With at least four points, the second and the second-to-last are different points, so the
    // checks at the two ends are independent.
    ASSERT_GE(points.size(), 4u);
    EXPECT_TRUE(Inside(left, points[0]));
    EXPECT_FALSE(Inside(left, points[1])) << "exactly one point inside the start anchor";
    EXPECT_TRUE(Inside(right, points.back()));
    EXPECT_FALSE(Inside(right, points[points.size() - 2])) << "exactly one point inside the end anchor";
    ASSERT_EQ(chain->links.size(), points.size() - 1);
    EXPECT_NE(chain->links.front().previousJoint, nullptr) << "pinned to the start body";
    EXPECT_NE(chain->links.back().nextJoint, nullptr) << "pinned to the end body";
    // A chain of n points has n - 1 links and n - 2 joints between them, and the two pins bring
    // the total to n. Five points give 4 links, 3 inner joints and 2 pins.
    EXPECT_EQ(JointCount(*chain), points.size());
    for (size_t i = 1; i < points.size(); ++i)
    {
        const Vec2 d = points[i] - points[i - 1];
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        EXPECT_GE(length, 0.15f - 1e-4f) << "segment " << i;
        EXPECT_LE(length, 0.4f + 1e-4f) << "segment " << i;
    }
    const auto* sprite = stroke->GetComponent<ChainSprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Texture.lock(), ResourceReference::Cached<Texture>(Game::ChainBrush::ChainTexture));
    EXPECT_EQ(sprite->ProgramShader.lock(),
              ResourceReference::Cached<ProgramShader>(Game::ChainBrush::ChainProgram));
    EXPECT_EQ(sprite->Z_Order, 100);
    ASSERT_NE(sprite->GetLinks(), nullptr);
    EXPECT_EQ(sprite->GetLinks()->LinkCount(), chain->links.size());
    EXPECT_EQ(sprite->strokePoints, points);
    // Two seconds at 60 frames a second, long enough for the chain to sag and swing under its own
    // weight.
    Frame(120);
    EXPECT_EQ(JointCount(*chain), points.size()) << "a chain hung between two crates holds";
}

TEST_F(ChainBrushTest, AChainInEmptySpaceFallsAsALooseRope)
{
    Load(ChainScene());
    Drag({-2.0f, 1.5f}, {{-1.0f, 1.5f}, {0.0f, 1.5f}, {1.0f, 1.5f}});
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    const auto* chain = Manager()->strokes[0]->GetComponent<ChainComp>();
    EXPECT_EQ(chain->startBody, nullptr);
    EXPECT_EQ(chain->endBody, nullptr);
    EXPECT_EQ(chain->links.front().previousJoint, nullptr);
    EXPECT_EQ(chain->links.back().nextJoint, nullptr);
    // The middle link is watched because it is furthest from the ends. In half a second free fall
    // at 9.8 covers about 1.2 units, so a drop of more than 0.5 leaves room for damping and
    // stepping.
    const float before = chain->links[chain->links.size() / 2].body->GetPosition().y;
    Frame(30);
    EXPECT_LT(chain->links[chain->links.size() / 2].body->GetPosition().y, before - 0.5f);
}

TEST_F(ChainBrushTest, APressWithoutMovementYieldsNoChain)
{
    Load(ChainScene());
    MoveTo({0.0f, 1.0f});
    Press();
    Frame();
    Release();
    Frame();
    EXPECT_FALSE(Manager()->drawing);
    // A press alone samples a single point, and one point makes no segment to build a link from.
    EXPECT_TRUE(Manager()->strokes.empty());
}

TEST_F(ChainBrushTest, ThePreviewAlphaGrowsByAStepPerSegment)
{
    struct Case
    {
        float length;
        size_t segments;
        float alpha;
    };
    // One long move is split into segments of 0.2: 1.0 gives 5, 3.2 gives 16 and 4.4 gives 22. The
    // alphas fit 0.2 plus 0.05 per segment, so 5 gives 0.45 and 16 gives 1.0; 22 would give 1.3
    // but is held at 1.2.
    for (const Case c : {Case{1.0f, 5, 0.45f}, Case{3.2f, 16, 1.0f}, Case{4.4f, 22, 1.2f}})
    {
        Load(ChainScene());
        MoveTo({-2.0f, 1.5f});
        Press();
        Frame();
        MoveTo({-2.0f + c.length, 1.5f});
        Frame();
        Frame(); // the preview shows what the last frame sampled
        EXPECT_EQ(Manager()->CurrentBrush()->points.size() - 1, c.segments) << c.length;
        EXPECT_NEAR(Game::PreviewLine::Sprite()->Color.a, c.alpha, 1e-5f) << c.segments << " segments";
        EXPECT_EQ(Game::PreviewLine::Sprite()->Texture.lock(),
                  ResourceReference::Cached<Texture>(Game::ChainBrush::PreviewTexture));
        Release();
        Frame();
    }
}

TEST_F(ChainBrushTest, AnOverstretchedChainBreaks)
{
    // A chain from a fixed post to a crate; the crate is then torn away.
    Load(ChainScene(Crate("Post", -2.0f, 1.0f, true) + Crate("Crate", 2.0f, 1.0f, false)));
    b2Body* crate = BodyOf("Space_1/Crate");
    // Keeps the loose crate at height 1 until the cursor gets there; otherwise it would fall away
    // while the chain is being drawn.
    crate->SetGravityScale(0.0f);
    MoveTo({-2.0f, 1.0f});
    Frame();
    Press();
    Frame();
    // Adding 0.4 repeatedly gathers rounding error, so the limit lies slightly above 2 to make
    // sure that the last stop, on the crate, is not skipped.
    for (float x = -1.6f; x <= 2.01f; x += 0.4f)
    {
        MoveTo({x, 1.0f});
        Frame();
    }
    Release();
    Frame();
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    const auto* chain = Manager()->strokes[0]->GetComponent<ChainComp>();
    ASSERT_GT(chain->links.size(), 3u);
    ASSERT_EQ(chain->endBody, crate);
    const size_t whole = JointCount(*chain);
    // At 60 units a second the crate moves about one unit per frame, far more than a segment's
    // length, so the joints are stretched hard within three frames.
    crate->SetLinearVelocity({60.0f, 0.0f});
    Frame(3);
    EXPECT_LT(JointCount(*chain), whole) << "a joint pulled apart breaks";
    bool broken = false;
    // The first link's missing previous joint is not counted, but a missing next joint counts on
    // the last link too, because that end was pinned to the crate.
    for (const auto& link : chain->links)
        broken = broken || (!link.previousJoint && &link != &chain->links.front()) || !link.nextJoint;
    EXPECT_TRUE(broken);
}

TEST_F(ChainBrushTest, TrimmingKeepsOnePointInsideEachAnchor)
{
    Load(ChainScene(Crate("A", 0.0f, 0.0f, true, 1.0f) + Crate("B", 3.0f, 0.0f, true, 1.0f)));
    const b2Body* a = BodyOf("Space_1/A");
    const b2Body* b = BodyOf("Space_1/B");
    struct Case
    {
        const char* name;
        std::vector<Vec2> points;
        const b2Body* start;
        const b2Body* end;
        std::vector<Vec2> expected;
    };
    // Crate A spans x from -0.5 to 0.5 and B from 2.5 to 3.5. At the start, -0.3 and 0 go and 0.3
    // stays as the last point inside; at the end, 3.0 goes and 2.6 stays. The end side may shrink
    // the list to one point, whereas the start side leaves a list of two untouched. A null body
    // means no trimming on that side.
    const Case cases[] = {
        {"three points inside the start",
         {{-0.3f, 0}, {0, 0}, {0.3f, 0}, {0.8f, 0}, {1.2f, 0}},
         a,
         nullptr,
         {{0.3f, 0}, {0.8f, 0}, {1.2f, 0}}},
        {"two points inside the end",
         {{1.2f, 0}, {2.0f, 0}, {2.6f, 0}, {3.0f, 0}},
         nullptr,
         b,
         {{1.2f, 0}, {2.0f, 0}, {2.6f, 0}}},
        {"all inside the end: one point is kept", {{2.8f, 0}, {3.0f, 0}}, nullptr, b, {{2.8f, 0}}},
        {"no anchors", {{1.0f, 1.0f}, {1.5f, 1.0f}}, nullptr, nullptr, {{1.0f, 1.0f}, {1.5f, 1.0f}}},
        {"two points inside the start stay", {{-0.2f, 0}, {0.2f, 0}}, a, nullptr, {{-0.2f, 0}, {0.2f, 0}}},
    };
    for (const Case& c : cases)
    {
        // Trim edits the list in place, so it works on a copy of the constant case data.
        std::vector<Vec2> points = c.points;
        Game::ChainBrush::Trim(points, c.start, c.end);
        EXPECT_EQ(points, c.expected) << c.name;
    }
}

} // namespace Testing
