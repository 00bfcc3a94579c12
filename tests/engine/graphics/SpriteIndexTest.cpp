/*
 * Checks that a render pass finds the sprites in view without visiting the whole space, and that
 * its index keeps up when sprites move. Sprites whose transform is marked still report a move by
 * calling Moved, while others are watched for changes. The tests fill a space with still scenery
 * out of view, let several frames pass so that the index settles, then compare the counters of
 * GraphicsManager and its batch with pixels of the window. The last test checks the still flag
 * itself, with no drawing.
 */
#include "support/GLSceneTest.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"
#include "support/XmlText.h"
#include "engine/window/FrameRateController.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace Testing
{

namespace
{
constexpr float Pi = 3.14159265f;
const Pixel White{255, 255, 255, 255};
} // namespace

class SpriteIndexTest : public GLSceneTest
{
  protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        FrameRateController::Instance()->frameTime = 1.0 / 60.0;
    }

    GraphicsManager* Graphics() { return GraphicsManager::Instance(); }

    /// `count` still white sprites in a row far to the left of the view (scenery nothing moves).
    void Scenery(Space* space, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Rows of 100, set 0.7 apart: 2000 sprites make 20 rows, from x -40 to -109.3 and y
            // -20 to -6.7. A view that reaches into that area would add scenery to the counts.
            Sprite* sprite = AddSprite(space, "Scenery", {-40.0f - 0.7f * static_cast<float>(i % 100),
                                                          -20.0f + 0.7f * static_cast<float>(i / 100), 0.5f, 0.5f, 0},
                                       {1, 1, 1, 1});
            sprite->owner->GetComponent<TransformComp>()->SetStill(true);
        }
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RenderFrame();
    }
};

TEST_F(SpriteIndexTest, APassVisitsWhatIsInViewNotTheWholeSpace)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    Scenery(space, 2000);
    AddSprite(space, "Seen", {0, 0, 1, 1, 0}, {1, 1, 1, 1});
    AddSprite(space, "AlsoSeen", {2, 1, 1, 1, 0}, {1, 1, 1, 1});
    space->Initialize();
    Frames(3);
    EXPECT_EQ(Graphics()->Batch().Instances(), 2u);
    // These sprites are counted although the pass does not visit them, as the limit on visited
    // components below shows.
    EXPECT_EQ(Graphics()->Batch().Culled(), 2000u) << "every sprite out of view counts as left out";
    // The camera is not a render component: only the two in view (and nothing near them) are visited.
    EXPECT_LE(Graphics()->ComponentsVisited(), 4u);
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0, 0), White));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(2, 1), White));
}

TEST_F(SpriteIndexTest, ASpriteThatComesIntoViewAfterStandingStillIsDrawnAtOnce)
{
    struct Case
    {
        const char* what;
        // Decides whether the transform is marked still before the space is initialized. A still
        // one has to call Moved in its move; the others only change their fields.
        bool still;
        std::function<void(TransformComp&)> move; // from x = 8 (out of view) into view around x = 1
    };
    const Case cases[] = {
        {"moved", false, [](TransformComp& t) { t.local.translateX = 1.0f; }},
        {"a still one moved and saying so", true,
         [](TransformComp& t)
         {
             t.local.translateX = 1.0f;
             t.Moved();
         }},
        {"stretched until it reaches in", false, [](TransformComp& t) { t.local.scaleX = 14.0f; }},
        {"turned until it reaches in", false,
         [](TransformComp& t)
         {
             t.local.scaleX = 14.0f;
             t.local.scaleY = 0.5f;
             t.local.rotation = Pi / 2;
             t.local.translateX = 4.0f; // now long along y, lying across x 3.75 to 4.25
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Space* space = AddSpace("Space_1");
        AddCamera(space);
        Scenery(space, 300);
        Sprite* sprite = AddSprite(space, "Mover", {8.0f, 0, 1, 1, 0}, {1, 1, 1, 1});
        // Refers into the sprite's object, so it must not be used after the TearDown that ends
        // this case.
        TransformComp& transform = *sprite->owner->GetComponent<TransformComp>();
        if (c.still)
            transform.SetStill(true);
        space->Initialize();
        // Long enough for anything the index watches to settle in its grid.
        Frames(8);
        // Shows that the sprite really starts out of view, so the one instance counted after the
        // move is due to the move.
        EXPECT_EQ(Graphics()->Batch().Instances(), 0u);
        c.move(transform);
        RenderFrame();
        EXPECT_EQ(Graphics()->Batch().Instances(), 1u);
        // Picks the sample point by the first letter: only the turned case starts with t, and it
        // lies across x = 4. The stretched one spans 8 - 7 = 1 to 15, so 1 is its left edge. A new
        // case needs a name that fits this rule.
        const float seenAt = c.what[0] == 't' ? 4.0f : 1.0f;
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(seenAt, 0), White)) << "in the first frame after the move";
        // Back in the grid where it now stands, then moved again, from there to the other side.
        Frames(8);
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(seenAt, 0), White));
        transform.local.translateX = -2.0f;
        // Needed where the transform is still. For the others the call records nothing, as the
        // last test checks.
        transform.Moved();
        RenderFrame();
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.0f, 0), White)) << "after a second move";
        TearDown();
        GLSceneTest::SetUp();
        FrameRateController::Instance()->frameTime = 1.0 / 60.0;
    }
}

TEST_F(SpriteIndexTest, ACameraAwayFromTheOriginSeesTheSpritesInTheCornersOfItsView)
{
    Space* space = AddSpace("Space_1");
    // 4.8 x 2.7 units around (30, -12): 200 window pixels a unit.
    AddCamera(space, 30.0f, -12.0f, 4.8f);
    Scenery(space, 200);
    // The view reaches 2.4 to each side and 1.35 up and down. A corner sprite spans 2.15 to 2.45
    // and 1.1 to 1.4 from the centre, so it crosses two edges and must still be found.
    for (const float dx : {-2.3f, 2.3f})
        for (const float dy : {-1.25f, 1.25f})
            AddSprite(space, "Corner", {30.0f + dx, -12.0f + dy, 0.3f, 0.3f, 0}, {1, 1, 1, 1})
                ->owner->GetComponent<TransformComp>()
                ->SetStill(true);
    // Just beyond each edge.
    for (const Vec2 p : {Vec2{32.7f, -12.0f}, Vec2{27.3f, -12.0f}, Vec2{30.0f, -10.45f}, Vec2{30.0f, -13.55f}})
        AddSprite(space, "Beyond", {p.x, p.y, 0.3f, 0.3f, 0}, {1, 1, 1, 1});
    space->Initialize();
    Frames(3);
    EXPECT_EQ(Graphics()->Batch().Instances(), 4u);
    // At 200 pixels a unit, 2.3 is 460 pixels and 1.25 is 250, measured from the window's centre
    // at 480, 270.
    for (const int x : {480 - 460, 480 + 460})
        for (const int y : {270 - 250, 270 + 250})
            EXPECT_TRUE(PixelNear(WindowPixel(x, y), White)) << "corner at window pixel " << x << ", " << y;
}

TEST_F(SpriteIndexTest, AbsurdlyFarAndHugeSpritesLeaveTheIndexWorking)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    Scenery(space, 100);
    // Close to the largest float, about 3.4e38, so simply doubling it overflows to infinity.
    AddSprite(space, "Far", {3e38f, -3e38f, 1, 1, 0}, {1, 1, 1, 1});
    // Spans 1e37 - 1.05e37 = -5e35 to 2.05e37 along x, so it crosses the whole view although its
    // centre is far away. It is one unit high, which leaves y = 2 empty for the last check.
    AddSprite(space, "Huge", {1e37f, 0, 2.1e37f, 1, 0}, {1, 1, 1, 1}); // reaches from beyond into view
    // Comparisons with NaN are false, so a range check that relies on one being true for bad
    // values would let this through.
    AddSprite(space, "NotANumber", {std::nanf(""), 0, 1, 1, 0}, {1, 1, 1, 1});
    space->Initialize();
    Frames(3);
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-3.0f, 0.0f), White)) << "the huge one covers the view's middle row";
    EXPECT_FALSE(PixelNear(WindowPixelAtWorld(0.0f, 2.0f), White, 40)) << "and nothing else";
}

TEST_F(SpriteIndexTest, AStillTransformIsReadFromItsDataAndWrittenOnlyWhenSet)
{
    GameObject* object = Factory::Instance()->CreateGameObject("Rock");
    auto* transform = Factory::Instance()->AddComponent<TransformComp>(object);
    transform->Deserialize(*ParseXml("<root><Still value=\"true\"/></root>"));
    EXPECT_TRUE(transform->IsStill());
    // The list of moves is static and shared by all transforms, so it is emptied first to make the
    // count below depend on this one call.
    TransformComp::ForgetStillMoves();
    transform->Moved();
    // Stops the test when the list is empty, since the next line reads its first entry.
    ASSERT_EQ(TransformComp::StillMoves().size(), 1u);
    EXPECT_EQ(TransformComp::StillMoves()[0], transform);
    transform->SetStill(false);
    TransformComp::ForgetStillMoves();
    transform->Moved();
    EXPECT_TRUE(TransformComp::StillMoves().empty()) << "a transform that is not still is watched instead";
    XMLSerializer writer(XMLSerializer::Writing);
    transform->Serialize(writer);
    EXPECT_EQ(writer.ToText().find("Still"), std::string::npos) << "only a still transform writes the flag";
    transform->SetStill(true);
    XMLSerializer stillWriter(XMLSerializer::Writing);
    transform->Serialize(stillWriter);
    EXPECT_NE(stillWriter.ToText().find("<Still value=\"true\"/>"), std::string::npos);
    // Empties the shared list before the object is destroyed, so that no pointer to its transform
    // stays behind for later tests.
    TransformComp::ForgetStillMoves();
    object->Destroy();
}

} // namespace Testing
