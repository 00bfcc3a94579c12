// The shipped character wedged between a drawn disc and a wall: held up by the disc's side with its
// foot sensor over the gap, it can still jump out.
#include "../drawing/DrawingFixture.h"
#include "support/ScenePlayer.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

#include <algorithm>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
constexpr float Floor = -2.0f;
constexpr float Radius = 0.6f;
} // namespace

class DiscWedgeTest : public DrawingTest
{
  protected:
    Game::PlayerController* Controller() const { return ScenePlayer::Controller(); }
    b2Body* Character() const { return ScenePlayer::Body(); }
    /// A trench with its floor at y = -2 and its left wall at x = 0; a disc of radius 0.6 drawn with
    /// Shift against that wall, and, `gap` to the right of the disc, the trench's right wall 1 high
    /// with the character standing on it. The character walks left off it into the gap and turns to
    /// face the right wall again, then is left to settle.
    void Wedge(float gap)
    {
        const float wall = 2.0f * Radius + gap;
        Load(MainCamera() + Ground(Floor) +
             Object("Left", Transform(-1.0f, -1.0f) + Body(true) + Box(2.0f, 2.0f)) +
             Object("Right", Transform(wall + 1.0f, -1.5f) + Body(true) + Box(2.0f, 1.0f)) +
             XmlPieces::ShippedPlayer(wall + 0.5f, -0.5f + 0.46f));
        ASSERT_NE(Controller(), nullptr);
        Controller()->UnblockInput();
        Frame(10);
        KeyDown(Key::Shift);
        MoveTo({Radius + 0.01f, Floor + Radius + 0.02f});
        Frame();
        Press();
        Frame();
        MoveTo({2.0f * Radius + 0.01f, Floor + Radius + 0.02f});
        Frame(2);
        Release();
        Frame();
        KeyUp(Key::Shift);
        Frame(40);
        ASSERT_EQ(Manager()->strokes.size(), 1u) << "the disc";
        KeyDown(Key::Letter('A'));
        for (int frame = 0; frame < 60 && Character()->GetPosition().x > wall - 0.2f; ++frame)
            Frame();
        KeyUp(Key::Letter('A'));
        KeyDown(Key::Letter('D'));
        Frame(2);
        KeyUp(Key::Letter('D'));
        Frame(90);
    }
    /// Presses Space for 25 frames; how far the character rose.
    float Jump()
    {
        const float from = Character()->GetPosition().y;
        float top = from;
        KeyDown(Key::Space);
        for (int frame = 0; frame < 25; ++frame)
        {
            Frame();
            top = std::max(top, Character()->GetPosition().y);
        }
        KeyUp(Key::Space);
        return top - from;
    }
};

TEST_F(DiscWedgeTest, WedgedBetweenADiscAndAWallTheCharacterJumpsOut)
{
    // Gaps narrower than the character's box (0.38): it hangs on the disc's side, above its middle.
    for (const float gap : {0.28f, 0.32f, 0.36f})
    {
        SCOPED_TRACE(testing::Message() << "gap " << gap);
        Wedge(gap);
        const b2Body* disc = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
        ASSERT_GT(Character()->GetPosition().y, Floor + 0.445f + 0.5f) << "held above the trench's floor";
        ASSERT_GT(Character()->GetPosition().y, disc->GetPosition().y) << "by the upper half of the disc";
        ASSERT_LT(Character()->GetLinearVelocity().Length(), 0.05f) << "and at rest there";
        ASSERT_TRUE(Controller()->Motion().inAir) << "the foot sensor is over the gap";
        EXPECT_GT(Jump(), 1.0f) << "a jump";
        EXPECT_FALSE(Controller()->Dead() || Controller()->Dying());
    }
}

} // namespace Testing
