/*
 * Draws strokes with simulated mouse input and checks the polyline, its collider, its look and the
 * way it makes the character bounce. Clicks add corners, and a double-click or reaching a body
 * ends the stroke, which then becomes a game object with a rigid body registered in the contact
 * listener's list of bouncy bodies. The bounce tests place the character above a settled line,
 * throw it down and compare the contact's restitution or the resulting speed with what is
 * expected. Input only takes effect when a frame runs, so the order of moves, presses and frames
 * matters.
 */
#include "DrawingFixture.h"

#include "engine/graphics/MultiMeshSprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/ColliderMultiMesh.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/BouncyBehaviour.h"
#include "game/drawing/BouncyBrush.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/drawing/PreviewLine.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <cmath>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
// Only the third brush is enabled. By default the character stands at x = -4, away from the
// strokes that the tests draw around the origin.
std::string BouncyScene(float playerX = -4.0f, float playerY = -1.5f)
{
    return MainCamera() + Ground(-2.0f) + Player(playerX, playerY, Brushes(false, false, true));
}

/// The restitution of the contact between two bodies, or -1 when they do not touch.
float ContactRestitution(const b2Body* a, const b2Body* b)
{
    for (const b2ContactEdge* edge = a->GetContactList(); edge; edge = edge->next)
        if (edge->other == b && edge->contact->IsTouching())
            return edge->contact->GetRestitution();
    return -1.0f;
}

// Works out the restitution for a vertical speed that is negative when falling, so a faster fall
// leaves a smaller e and a weaker bounce. With a maximum of 17.1 and a bounciness of 3, a speed of
// -10 gives e = 7.1, a ratio of about 0.415 and a restitution of about 0.52.
float ExpectedRestitution(float lowerVerticalSpeed)
{
    float e = BounceSettings::MaxUpSpeed() + lowerVerticalSpeed;
    // Without this floor, a fall faster than the maximum would make e negative, and squaring the
    // ratio would turn that into a growing bounce. The upper limit keeps the ratio at 1 or below
    // when the speed points upwards.
    if (e < 0.2f)
        e = 0.5f;
    else if (e > BounceSettings::MaxUpSpeed())
        e = BounceSettings::MaxUpSpeed();
    const float ratio = e / BounceSettings::MaxUpSpeed();
    return BounceSettings::Bounciness() * ratio * ratio;
}
} // namespace

class BouncyBrushTest : public DrawingTest
{
  protected:
    void Click(Vec2 at)
    {
        MoveTo(at);
        Press();
        // Press and release get a frame each, so the brush sees the button go down before it comes
        // up.
        Frame();
        Release();
        Frame();
    }
    /// Clicks the corners and double-clicks the last one; returns the new stroke.
    GameObject* Polyline(const std::vector<Vec2>& corners)
    {
        // The last corner is left out because the double-click below places it. At least one
        // corner is required, since back() is called on the list.
        for (size_t i = 0; i + 1 < corners.size(); ++i)
            Click(corners[i]);
        MoveTo(corners.back());
        DoubleClick();
        Frame();
        Release();
        Frame();
        return Manager()->strokes.empty() ? nullptr : Manager()->strokes.back();
    }
};

TEST_F(BouncyBrushTest, CornersClickedAndADoubleClickMakeAPolylineWithAQuadPerSegment)
{
    Load(BouncyScene());
    Click({0.0f, 0.0f});
    ASSERT_TRUE(Manager()->drawing) << "the first click starts the stroke";
    Click({2.0f, 0.5f});
    EXPECT_TRUE(Manager()->drawing) << "releasing the button does not end a bouncy stroke";
    EXPECT_EQ(Manager()->CurrentBrush()->points.size(), 2u);
    MoveTo({4.0f, 0.0f});
    DoubleClick();
    Frame();
    EXPECT_FALSE(Manager()->drawing) << "a double-click ends it";
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    GameObject* line = Manager()->strokes[0];
    const auto* collider = line->GetComponent<ColliderMultiMesh>();
    ASSERT_NE(collider, nullptr);
    ASSERT_EQ(collider->Entries().size(), 2u) << "three points, two quads";
    const auto* sprite = line->GetComponent<MultiMeshSprite>();
    EXPECT_EQ(sprite->Texture.lock(), ResourceReference::Cached<Texture>(Game::BouncyBrush::LineTexture));
    EXPECT_EQ(sprite->Z_Order, 100);
    EXPECT_EQ(sprite->Color.a, 1.0f);
    // Two quads of two triangles each: 2 x 6 indices.
    EXPECT_EQ(sprite->mesh->indexCount, 12u);
    const auto* bouncy = line->GetComponent<Game::BouncyBehaviour>();
    ASSERT_NE(bouncy, nullptr);
    const b2Body* body = line->GetComponent<Rigidbody>()->body;
    EXPECT_EQ(bouncy->GetBody(), body);
    EXPECT_THAT(PhysicsManager::Instance()->GetContactListener().BouncyBodies(), testing::ElementsAre(body));
    EXPECT_FALSE(body->IsSleepingAllowed());
    const auto* transform = line->GetComponent<TransformComp>();
    EXPECT_NEAR(transform->local.translateX, 0.0f, 1e-3f) << "the body sits at the first corner";
}

TEST_F(BouncyBrushTest, AClickLevelWithThePreviousCornerIsIgnored)
{
    Load(BouncyScene());
    Click({0.0f, 1.0f});
    Click({1.0f, 1.0f}); // same y
    Click({0.0f, 1.5f}); // same x
    EXPECT_EQ(Manager()->CurrentBrush()->points.size(), 1u);
    // Accepted because both coordinates differ from (0, 1). That is still the previous corner,
    // since the two ignored clicks were not stored.
    Click({1.0f, 1.5f});
    EXPECT_EQ(Manager()->CurrentBrush()->points.size(), 2u);
}

TEST_F(BouncyBrushTest, ThePreviewFollowsTheCursorWithTheActivatedLook)
{
    Load(BouncyScene());
    Click({0.0f, 1.0f});
    // The cursor moves without a press, so the segment shown is only a preview and no corner is
    // added.
    MoveTo({1.0f, 2.0f});
    Frame();
    const auto* preview = Game::PreviewLine::Sprite();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsEnabled());
    EXPECT_EQ(preview->Texture.lock(), ResourceReference::Cached<Texture>(Game::BouncyBrush::PreviewTexture));
    EXPECT_EQ(preview->glowTexture.lock(),
              ResourceReference::Cached<Texture>(Game::BouncyBrush::ContourTexture));
    EXPECT_EQ(preview->mesh->indexCount, 6u) << "one segment from the corner to the cursor";
}

TEST_F(BouncyBrushTest, TheFallingCharacterBouncesWithTheBounceRestitution)
{
    // The line lies on the ground; the character comes down on it from just above, falling at 10 units/s.
    Load(BouncyScene(0.0f, 0.0f));
    // The ends differ slightly in height because this brush ignores a corner level with the one
    // before.
    Polyline({{-2.0f, -1.5f}, {2.0f, -1.4f}});
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    const b2Body* line = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
    b2Body* player = BodyOf("Space_1/Player");
    Frame(90); // the line settles on the ground
    // The helper returns -1 when the two do not touch, so this accepts both no contact and a
    // contact without bounce.
    EXPECT_LE(ContactRestitution(line, BodyOf("Space_1/Ground")), 0.0f)
        << "a line lying still on static ground is not made to bounce by the ground";
    player->SetTransform({0.0f, line->GetPosition().y + 0.55f + 0.17f}, 0.0f);
    // At 10 units/s the character covers about 0.167 units per frame, so it should reach the line
    // within the ten frames allowed below.
    player->SetLinearVelocity({0.0f, -10.0f});
    float before = 0.0f;
    float restitution = -1.0f;
    for (int frame = 0; frame < 10 && restitution < 0.0f; ++frame)
    {
        // Must be read before the frame, because resolving the contact changes the speeds. One
        // step of gravity, 9.8 / 60 or about 0.163, is subtracted since the step adds it before
        // the impact: -10 becomes about -10.163. The loop stops at the first touching frame, so
        // this value belongs to that impact.
        before = std::min(player->GetLinearVelocity().y, line->GetLinearVelocity().y) - 9.8f / 60.0f;
        Frame();
        restitution = ContactRestitution(player, line);
    }
    ASSERT_GE(restitution, 0.0f) << "the character reached the line";
    EXPECT_NEAR(restitution, ExpectedRestitution(before), 0.03f) << "impact at " << before;
    EXPECT_NEAR(restitution, 0.52f, 0.06f) << "about 3 x (7.1 / 17.1)^2 at 10 units/s";
    Frame();
    EXPECT_GT(player->GetLinearVelocity().y, 3.0f) << "the character bounces up";
}

TEST_F(BouncyBrushTest, ARigidLineInItsPlaceDoesNotBounce)
{
    // The counterpart to the bounce test: the first brush replaces the third, while the drop
    // height and speed stay the same.
    Load(MainCamera() + Ground(-2.0f) + Player(0.0f, 0.0f, Brushes(true, false, false)));
    Drag({-2.0f, -1.5f}, {{2.0f, -1.5f}});
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    const b2Body* line = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
    b2Body* player = BodyOf("Space_1/Player");
    Frame(90);
    player->SetTransform({0.0f, line->GetPosition().y + 0.55f + 0.17f}, 0.0f);
    player->SetLinearVelocity({0.0f, -10.0f});
    // Six frames at about 0.167 units each are enough to come down on the line. A bounce would
    // leave an upward speed above 3, as in the test before.
    Frame(6);
    EXPECT_LT(player->GetLinearVelocity().y, 1.0f);
}

TEST_F(BouncyBrushTest, ErasingABouncyLineTakesItsBodyOffTheBouncyList)
{
    Load(BouncyScene());
    GameObject* line = Polyline({{-1.0f, 1.0f}, {1.0f, 1.2f}});
    ASSERT_NE(line, nullptr);
    // Made static so that the line stays in the air where it was drawn. The cursor then hits it at
    // (0, 1.1), the midpoint between (-1, 1) and (1, 1.2).
    line->GetComponent<Rigidbody>()->body->SetType(b2_staticBody);
    EXPECT_EQ(PhysicsManager::Instance()->GetContactListener().BouncyBodies().size(), 1u);
    MoveTo({0.0f, 1.1f});
    Press(1);
    Frame();
    EXPECT_TRUE(Manager()->strokes.empty());
    EXPECT_TRUE(PhysicsManager::Instance()->GetContactListener().BouncyBodies().empty())
        << "at once, in the frame it is erased";
    Release(1);
    // Further frames run after the erasing, and none of them may put the body back on the list.
    Frame(2);
    EXPECT_TRUE(PhysicsManager::Instance()->GetContactListener().BouncyBodies().empty());
}

TEST_F(BouncyBrushTest, AStrokeEndedOnABodyKeepsItsCorners)
{
    Load(BouncyScene() + Crate("Crate", 3.0f, 1.0f, true));
    Click({0.0f, 1.0f});
    Click({1.0f, 1.5f});
    // The cursor is only moved, not clicked. The two clicked corners and this position make three
    // points, hence the two quads expected below.
    MoveTo({3.0f, 1.0f});
    Frame();
    EXPECT_FALSE(Manager()->drawing) << "reaching a body ends the stroke";
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    EXPECT_EQ(Manager()->strokes[0]->GetComponent<ColliderMultiMesh>()->Entries().size(), 2u)
        << "the cursor on the crate is the last point";
}

} // namespace Testing
