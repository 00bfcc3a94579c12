// Drawing with the shipped character (its object file, the real player controller) in the level.
#include "DrawingFixture.h"

#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
/// The character's object from "./data/Scenes/Player.xml", standing at (x, y).
std::string ShippedPlayer(float x, float y)
{
    // If the file cannot be opened the text stays empty, neither tag is found and the function
    // returns an empty string.
    std::ifstream file("./data/Scenes/Player.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    // From the first opening tag to the last closing one, so objects nested inside the character
    // come along whole.
    const size_t begin = all.find("<Engine::GameObject>");
    const size_t end = all.rfind("</Engine::GameObject>");
    if (begin == std::string::npos || end == std::string::npos)
        return "";
    // rfind gives the start of the closing tag, so its length is added to keep the tag in the cut.
    const std::string object = all.substr(begin, end + std::string("</Engine::GameObject>").size() - begin);
    // Only the first Translate is rewritten; any later ones in the text keep their values.
    return std::regex_replace(object, std::regex("<Translate [^>]*/>"),
                              "<Translate x=\"" + F(x) + "\" y=\"" + F(y) + "\"/>",
                              std::regex_constants::format_first_only);
}
} // namespace

class WithPlayerTest : public DrawingTest
{
  protected:
    // Looks the player up by path on each call and gives null when there is no such object, so
    // after a scene load it finds the newly loaded controller.
    Game::PlayerController* Controller() const
    {
        GameObject* player = Find("Space_1/Player");
        return player ? player->GetComponent<Game::PlayerController>() : nullptr;
    }
    /// The character under a bouncy-brush pickup that drops onto it; frames run until it is given.
    void TakeAPickup()
    {
        Load(MainCamera() + Ground(-2.0f) + ShippedPlayer(-3.5f, -1.4f) +
             Object("Pickup", Transform(-3.5f, 0.5f, 0.4f, 0.4f) + Body(false, true) + Box(0.4f, 0.4f) +
                                  "<Engine::Sprite/><Game::PickableCursor><Bouncy value=\"true\"/>"
                                  "</Game::PickableCursor>"));
        // Read before any frame runs, so that a gain of exactly one can be put down to the pickup.
        feathersBefore = Controller()->FeatherCount();
        // Stops at the first frame in which the manager has the brush, when the pickup object may
        // still exist. The loop can also run out after 120 frames, so the tests check HasBrush
        // themselves.
        for (int frame = 0; frame < 120 && !Manager()->HasBrush(Game::BouncyKind); ++frame)
            Frame();
    }
    int feathersBefore = 0;
};

TEST_F(WithPlayerTest, TheControllerHearsTheStrokeBeginAndEnd)
{
    const std::string player = ShippedPlayer(-3.5f, -1.4f);
    // An empty string means the object file was missing or had no object in it; stopping here
    // gives a clearer failure than a level without a player.
    ASSERT_FALSE(player.empty()) << "the shipped character object";
    Load(MainCamera() + Ground(-2.0f) + player);
    Game::PlayerController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(Manager(), nullptr) << "the character carries a brush manager";
    Frame(10);
    // The first frame handles the press and opens the stroke; the move that follows gives it
    // length before the release. The flag checked on the controller is its own, separate from the
    // manager's, so it shows that the events arrived.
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
    // Without this the search of the save below would prove nothing: a pickup that had already
    // gone would be absent from the file anyway.
    ASSERT_NE(Find("Space_1/Pickup"), nullptr) << "still flying to the character";
    // A checkpoint saves now, and the character dies: the respawn reads the save.
    Engine::Factory::Instance()->SaveScene("./data/Scenes/checkpoint_save.xml");
    // The name is searched for with its quotes, so that only a whole attribute value matches.
    const std::string saved = ScratchDirectory::Read("./data/Scenes/checkpoint_save.xml");
    EXPECT_EQ(saved.find("\"Pickup\""), std::string::npos)
        << "the given pickup is not saved to float there again";
    Engine::Scene::Instance()->currentPath.clear();
    // From here on the objects come from the save, so the feather and brush checks read what was
    // written to the file and not what was left in memory.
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
    // Kept short because the character starts in the air at y = 1.5 and is falling; the line at y
    // = 0 has to be finished before it gets that low.
    Frame(2);
    Drag({-1.5f, 0.0f}, {{1.5f, 0.0f}});
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    // The line is a falling body as well, so the wait is limited: long enough for the two to meet,
    // short enough that the line is still above the floor when the heights are compared.
    Frame(30);
    const b2Body* player = Find("Space_1/Player")->GetComponent<Rigidbody>()->body;
    const b2Body* line = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
    EXPECT_GT(player->GetPosition().y, line->GetPosition().y) << "the character is on top of the line";
    EXPECT_GT(line->GetPosition().y, -2.0f) << "and the line has not yet reached the floor";
}

} // namespace Testing
