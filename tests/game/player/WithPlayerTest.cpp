// Drawing with the shipped character (its object file, the real player controller) in the level.
#include "../drawing/DrawingFixture.h"
#include "support/ScenePlayer.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/ChainComp.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <regex>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
using XmlPieces::ShippedPlayer;

/// The shipped character holding only the named brushes.
std::string ShippedPlayer(float x, float y, bool rigid, bool chain, bool bouncy)
{
    return std::regex_replace(ShippedPlayer(x, y),
                              std::regex("<RigidBrush value=\"[a-z]+\"/>\\s*<ChainBrush value=\"[a-z]+\"/>"
                                         "\\s*<BouncyBrush value=\"[a-z]+\"/>"),
                              Brushes(rigid, chain, bouncy));
}

/// The character's gravity outside jumps (the controller's ground gravity scale 0.9 of 9.8).
constexpr float CharacterGravity = 0.9f * 9.8f;
constexpr float Step = 1.0f / 60.0f;

/// The height a body thrown up at `speed` climbs under CharacterGravity when its velocity is also
/// multiplied by `damping` once a frame (before each step), as the controller does after a bounce.
float ClimbHeight(float speed, float damping)
{
    float height = 0.0f;
    for (float v = speed;;)
    {
        v = v * damping - CharacterGravity * Step;
        if (v <= 0.0f)
            return height;
        height += v * Step;
    }
}
} // namespace

class WithPlayerTest : public DrawingTest
{
  protected:
    Game::PlayerController* Controller() const { return ScenePlayer::Controller(); }
    /// The character under a bouncy-brush pickup that drops onto it; frames run until it is given.
    void TakeAPickup()
    {
        Load(MainCamera() + Ground(-2.0f) + ShippedPlayer(-3.5f, -1.4f) +
             Object("Pickup", Transform(-3.5f, 0.5f, 0.4f, 0.4f) + Body(false, true) + Box(0.4f, 0.4f) +
                                  "<Engine::Sprite/><Game::PickableCursor><Bouncy value=\"true\"/>"
                                  "</Game::PickableCursor>"));
        feathersBefore = Controller()->FeatherCount();
        for (int frame = 0; frame < 120 && !Manager()->HasBrush(Game::BouncyKind); ++frame)
            Frame();
    }
    int feathersBefore = 0;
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
    EXPECT_TRUE(controller->Motion().drawing) << "StartedDrawing reached the controller";
    MoveTo({1.0f, 1.0f});
    Frame();
    Release();
    Frame();
    EXPECT_FALSE(controller->Motion().drawing) << "EndedDrawing too";
    EXPECT_EQ(Manager()->strokes.size(), 1u);
}

TEST_F(WithPlayerTest, APickupGivesTheControllerAFeather)
{
    TakeAPickup();
    EXPECT_TRUE(Manager()->HasBrush(Game::BouncyKind));
    EXPECT_EQ(Controller()->FeatherCount(), feathersBefore + 1)
        << "the feather went to the player controller";
}

TEST_F(WithPlayerTest, APickupTakenJustBeforeACheckpointSaveIsNotSavedAndItsFeatherIs)
{
    TakeAPickup();
    ASSERT_TRUE(Manager()->HasBrush(Game::BouncyKind));
    Frame(5);
    ASSERT_NE(Find("Space_1/Pickup"), nullptr) << "still flying to the character";
    // A checkpoint saves now, and the character dies: the respawn reads the save.
    Engine::Factory::Instance()->SaveScene("./data/Scenes/checkpoint_save.xml");
    const std::string saved = ScratchDirectory::Read("./data/Scenes/checkpoint_save.xml");
    EXPECT_EQ(saved.find("\"Pickup\""), std::string::npos)
        << "the given pickup is not saved to float there again";
    Engine::Scene::Instance()->currentPath.clear();
    LoadFile("./data/Scenes/checkpoint_save.xml");
    Frame();
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Find("Space_1/Pickup"), nullptr);
    EXPECT_EQ(Controller()->FeatherCount(), feathersBefore + 1) << "its feather is kept";
    EXPECT_TRUE(Manager()->HasBrush(Game::BouncyKind)) << "and so is its brush";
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

TEST_F(WithPlayerTest, AChainHungBetweenTwoPostsCarriesTheCharacterAcross)
{
    // Two posts with their tops at y = -1 either side of a chasm; far below, a floor. A chain is drawn
    // from inside the near post to inside the far one, just under their tops, and the character runs
    // across it from the near post.
    for (const float gap : {2.0f, 3.0f, 4.6f, 7.0f})
    {
        SCOPED_TRACE(gap);
        const float edge = gap / 2.0f;
        Load(MainCamera() + Object("Floor", Transform(0, -12) + Body(true) + Box(40, 1)) +
             Object("NearPost", Transform(-edge - 1.5f, -1.5f) + Body(true) + Box(3.0f, 1.0f)) +
             Object("FarPost", Transform(edge + 1.5f, -1.5f) + Body(true) + Box(3.0f, 1.0f)) +
             ShippedPlayer(-edge - 2.0f, -0.55f, false, true, false));
        Game::PlayerController* controller = Controller();
        ASSERT_NE(controller, nullptr);
        controller->UnblockInput();
        Frame(2);
        std::vector<Vec2> path;
        for (float x = -edge; x <= edge + 0.21f; x += 0.2f)
            path.push_back({x, -1.05f});
        Drag({-edge - 0.2f, -1.05f}, path);
        ASSERT_EQ(Manager()->strokes.size(), 1u);
        const auto* chain = Manager()->strokes[0]->GetComponent<ChainComp>();
        ASSERT_NE(chain, nullptr);
        ASSERT_EQ(chain->startBody, BodyOf("Space_1/NearPost"));
        ASSERT_EQ(chain->endBody, BodyOf("Space_1/FarPost"));
        const size_t whole = JointCount(*chain);
        ASSERT_EQ(whole, chain->links.size() + 1) << "pinned at both ends";
        Frame(60);
        ASSERT_EQ(JointCount(*chain), whole) << "the empty chain hangs whole";

        const b2Body* body = Find("Space_1/Player")->GetComponent<Rigidbody>()->body;
        const float standing = body->GetPosition().y;
        float lowest = standing;
        float highest = standing;
        KeyDown(Engine::Key::Letter('D'));
        for (int frame = 0; frame < 300 && body->GetPosition().x < edge + 1.2f; ++frame)
        {
            Frame();
            if (std::abs(body->GetPosition().x) < edge)
                lowest = std::min(lowest, body->GetPosition().y);
            highest = std::max(highest, body->GetPosition().y);
            ASSERT_EQ(JointCount(*chain), whole) << "the chain broke under the character at frame " << frame
                                                 << ", x " << body->GetPosition().x;
        }
        KeyUp(Engine::Key::Letter('D'));
        Frame(40);
        EXPECT_GT(body->GetPosition().x, edge + 0.5f) << "the character reached the far post";
        EXPECT_NEAR(body->GetPosition().y, standing, 0.05f) << "and stands on it";
        EXPECT_FALSE(controller->Motion().inAir);
        EXPECT_FALSE(controller->Dead() || controller->Dying());
        EXPECT_LT(lowest, standing - 0.1f) << "the chain sags under the character";
        EXPECT_GT(lowest, standing - 1.0f) << "a little";
        EXPECT_LT(highest, standing + 0.5f) << "and the step from the chain up onto the far post throws it nowhere";
        EXPECT_EQ(JointCount(*chain), whole);
    }
}

TEST_F(WithPlayerTest, AFallOntoABouncyLineThrowsTheCharacterBackAsTheBounceRulesAllow)
{
    // The restitution falls as the impact grows (Bounciness x ((max up speed - impact) / max up speed)^2),
    // so the character comes back up at most at 4/27 x Bounciness x max up speed, after an impact of a
    // third of the max up speed; and while it flies after a bounce the controller damps its velocity by
    // 0.978 a frame. The table: drops onto a line lying on the ground, with MaxHeight 15 (the default)
    // and 50.
    struct Case
    {
        float drop;
        float maxHeight;
    };
    for (const Case c : {Case{0.5f, 15.0f}, Case{2.0f, 15.0f}, Case{4.5f, 15.0f}, Case{2.0f, 50.0f}})
    {
        SCOPED_TRACE(testing::Message() << "drop " << c.drop << ", MaxHeight " << c.maxHeight);
        Load(MainCamera() + Ground(-2.0f) + ShippedPlayer(-4.0f, -1.55f, false, false, true));
        Game::PlayerController* controller = Controller();
        ASSERT_NE(controller, nullptr);
        controller->UnblockInput();
        Frame(2);
        for (const Vec2 corner : {Vec2{-2.0f, -1.9f}, Vec2{0.0f, -1.8f}})
        {
            MoveTo(corner);
            Press();
            Frame();
            Release();
            Frame();
        }
        MoveTo({2.0f, -1.9f});
        DoubleClick();
        Frame();
        Release();
        Frame();
        ASSERT_EQ(Manager()->strokes.size(), 1u);
        BounceSettings::Set(3.0f, c.maxHeight, 1.0f);
        const float maxUp = BounceSettings::MaxUpSpeed();
        ASSERT_NEAR(maxUp, std::sqrt(c.maxHeight / 4.9f) * 9.8f, 1e-3f);
        const b2Body* line = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
        Frame(90); // the line settles on the ground

        b2Body* body = Find("Space_1/Player")->GetComponent<Rigidbody>()->body;
        body->SetTransform({0.0f, line->GetPosition().y + 0.6f + c.drop}, 0.0f);
        body->SetLinearVelocity({0.0f, 0.0f});
        body->SetAwake(true);
        float impact = 0.0f;
        float rebound = 0.0f;
        float from = 0.0f;
        for (int frame = 0; frame < 120 && rebound <= 0.0f; ++frame)
        {
            impact = std::min(body->GetLinearVelocity().y, line->GetLinearVelocity().y) - CharacterGravity * Step;
            Frame();
            if (body->GetLinearVelocity().y > 0.5f)
            {
                rebound = body->GetLinearVelocity().y;
                from = body->GetPosition().y;
            }
        }
        ASSERT_GT(rebound, 0.0f) << "the character bounced";
        EXPECT_TRUE(controller->Motion().bounceDamping);
        // Box2D meets the line part-way through a step, so the impact speed is known to a frame's fall.
        const float e = maxUp + impact;
        const float expected = -impact * 3.0f * (e / maxUp) * (e / maxUp);
        EXPECT_NEAR(rebound, expected, 0.1f * expected) << "impact " << impact;
        EXPECT_LE(rebound, 4.0f / 27.0f * 3.0f * maxUp + 0.05f) << "the fastest a bounce can throw";

        float top = from;
        for (int frame = 0; frame < 240 && body->GetLinearVelocity().y > 0.0f; ++frame)
        {
            Frame();
            top = std::max(top, body->GetPosition().y);
        }
        const float climb = top - from;
        EXPECT_NEAR(climb, ClimbHeight(rebound, 0.978f), 0.05f) << "a damped flight up";
        EXPECT_LT(climb, 0.7f * ClimbHeight(rebound, 1.0f)) << "the damping takes away a third or more";
        std::printf("drop %.1f, MaxHeight %.0f: impact %.2f, thrown up at %.2f, climbs %.2f (%.2f undamped)\n",
                    c.drop, c.maxHeight, impact, rebound, climb, ClimbHeight(rebound, 1.0f));
    }
}

} // namespace Testing
