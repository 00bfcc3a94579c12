// Drawing with the shipped character (its object file, the real player controller) in the level.
#include "DrawingFixture.h"
#include "support/ScenePlayer.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>


using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
using XmlPieces::ShippedPlayer;
} // namespace

class WithPlayerTest : public DrawingTest
{
  protected:
    Game::PlayerController* Controller() const { return ScenePlayer::Controller(); }
};

TEST_F(WithPlayerTest, TheControllerHearsTheStrokeBeginAndEnd)
{
    const std::string player = ShippedPlayer(-3.5f, -1.4f);
    ASSERT_FALSE(player.empty()) << "the shipped character object";
    Load(MainCamera() + Ground(-2.0f) + player);
    Game::PlayerController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(Manager(), nullptr) << "the character carries a brush manager";
    Frame(10);
    MoveTo({0.0f, 1.0f});
    Press();
    Frame();
    ASSERT_TRUE(Manager()->drawing);
    EXPECT_TRUE(controller->drawing) << "StartedDrawing reached the controller";
    MoveTo({1.0f, 1.0f});
    Frame();
    Release();
    Frame();
    EXPECT_FALSE(controller->drawing) << "EndedDrawing too";
    EXPECT_EQ(Manager()->strokes.size(), 1u);
}

TEST_F(WithPlayerTest, APickupGivesTheControllerAFeather)
{
    Load(
        MainCamera() + Ground(-2.0f) + ShippedPlayer(-3.5f, -1.4f) +
        Object("Pickup",
               Transform(-3.5f, 0.5f, 0.4f, 0.4f) + Body(false, true) + Box(0.4f, 0.4f) +
                   "<Engine::Sprite/><Game::PickableCursor><Bouncy value=\"true\"/></Game::PickableCursor>"));
    const int before = Controller()->FeatherCount();
    for (int frame = 0; frame < 120 && !Manager()->HasBrush(Game::BouncyKind); ++frame)
        Frame();
    EXPECT_TRUE(Manager()->HasBrush(Game::BouncyKind));
    EXPECT_EQ(Controller()->FeatherCount(), before + 1) << "the feather went to the player controller";
}

TEST_F(WithPlayerTest, TheCharacterStandsOnADrawnLine)
{
    // A line drawn below the character's feet but above the floor catches it.
    Load(MainCamera() + Ground(-2.0f) + ShippedPlayer(0.0f, 1.5f));
    Frame(2);
    Drag({-1.5f, 0.0f}, {{1.5f, 0.0f}});
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    Frame(30);
    const b2Body* player = Find("Space_1/Player")->GetComponent<Rigidbody>()->body;
    const b2Body* line = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
    EXPECT_GT(player->GetPosition().y, line->GetPosition().y) << "the character is on top of the line";
    EXPECT_GT(line->GetPosition().y, -2.0f) << "and the line has not yet reached the floor";
}

} // namespace Testing
