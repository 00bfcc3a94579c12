/*
 * Plays the title scene's two state machines in a small scene built from XML: birds that fly off
 * and switch to the main menu, and a title animation that waits for a light to dim. The fixture
 * loads the scene, keeps the player controller and steps two frames before a test looks at
 * anything. Both tests then set off the ending through that controller, and the birds' test also
 * raises the application's ending flag.
 */
#include "MenuTest.h"

#include "engine/app/Application.h"
#include "engine/graphics/ComplexSprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "game/frontend/OrembaAnimMenu.h"
#include "game/player/PlayerController.h"

using namespace Engine;

namespace Testing
{

namespace
{
// The state name is used twice, as the InitState value and as the element under States, so the
// keys land in the very state the machine starts in.
std::string Machine(const std::string& state, const std::string& keys = "")
{
    return "<Engine::SpriteAnimation><Texture value=\"./data/Textures/Basic.png\"/></Engine::SpriteAnimation>"
           "<Engine::StateMachine><InitState value=\"" +
           state + "\"/><States><" + state + ">" + keys + "</" + state + "></States></Engine::StateMachine>";
}
} // namespace

class TitleTest : public MenuTest
{
  protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        LoadScene(
            Object("Player", -3.0f, 0.0f, 0.5f, 0.5f,
                   "<Engine::Rigidbody><Static_body "
                   "value=\"true\"/></Engine::Rigidbody><Game::PlayerController/>") +
            Object("Bird1", 70.0f, 1.0f, 0.5f, 0.5f, Machine("Game::BirdsAnimMenu", Value("Count", "0"))) +
            Object("Bird2", 0.0f, 2.0f, 0.5f, 0.5f, Machine("Game::BirdsAnimMenu", Value("Count", "1"))) +
            Object("Oremba_Menu", 0.0f, 1.0f, 4.0f, 1.6f, Machine("Game::OrembaAnimMenu")) +
            Object("Menu_Light", 0.0f, 0.0f, 2.0f, 2.0f, "<Engine::ComplexSprite/>"));
        player = Find("Space_1/Player")->GetComponent<Game::PlayerController>();
        Frames(2);
    }
    static GameObject* Find(const std::string& path) { return Scene::Instance()->FindObject(path); }
    Game::PlayerController* player = nullptr;
};

TEST_F(TitleTest, TheBirdsWaitForTheEndingThenFlyAndTheFirstLeadsToTheMainMenu)
{
    const TransformComp* first = Find("Space_1/Bird1")->GetComponent<TransformComp>();
    const TransformComp* second = Find("Space_1/Bird2")->GetComponent<TransformComp>();
    const SpriteAnimation* wings = Find("Space_1/Bird1")->GetComponent<SpriteAnimation>();
    ASSERT_NE(player, nullptr);
    Frames(10);
    EXPECT_FLOAT_EQ(first->local.translateX, 70.0f) << "the birds sit until the walk has ended";
    EXPECT_FALSE(wings->Playing);
    EXPECT_TRUE(wings->Looping);

    player->SetEndReached(true);
    app->levelEnding = true;
    Frames(10);
    EXPECT_TRUE(wings->Playing);
    // Ten frames at 0.021 give 70.21. The tolerance is a little over one step, so the flight may
    // start a frame early or late.
    EXPECT_NEAR(first->local.translateX, 70.0f + 10 * 0.021f, 0.03f);
    EXPECT_NEAR(second->local.translateY, 2.0f + 10 * 0.009f, 0.02f);
    int frames = 0;
    // The remaining 4.8 units take about 228 frames at 0.021 each, so 400 leaves room and ends the
    // loop if the switch never comes.
    while (app->state == Application::Running && frames < 400)
    {
        Frame();
        ++frames;
    }
    ASSERT_EQ(app->state, Application::Reload);
    EXPECT_GE(first->local.translateX, 75.0f);
    // One step is 0.021, so a switch on the first frame at or past 75 cannot overshoot to 75.03.
    EXPECT_LT(first->local.translateX, 75.03f) << "the switch comes as it passes x = 75";
    EXPECT_EQ(Scene::Instance()->nextPath, "./data/Scenes/MainMenu.xml");
    EXPECT_FALSE(app->levelEnding) << "the ending flag is cleared for the main menu";
}

TEST_F(TitleTest, TheTitlePlaysOnceTheLightHasDimmedAndHoldsItsLastFrame)
{
    SpriteAnimation* title = Find("Space_1/Oremba_Menu")->GetComponent<SpriteAnimation>();
    ComplexSprite* light = Find("Space_1/Menu_Light")->GetComponent<ComplexSprite>();
    EXPECT_EQ(title->Rows, 3);
    EXPECT_EQ(title->Columns, 13);
    EXPECT_EQ(title->Frame_times.size(), 39u);
    EXPECT_FALSE(title->Playing);

    // The cast is unchecked and relies on SetUp having given this object OrembaAnimMenu as its
    // starting state; the assert below catches only a null.
    auto* state = static_cast<Game::OrembaAnimMenu*>(
        Find("Space_1/Oremba_Menu")->GetComponent<StateMachine>()->GetCurrentState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->light, light);
    EXPECT_EQ(state->player, player);
    // Set just above the 0.51 threshold to keep the wait short: 0.09 at 0.003 a frame is 30
    // frames.
    light->Whites.y = 0.6f;
    player->SetEndReached(true);
    int dimming = 0;
    while (light->Whites.y >= 0.51f && dimming < 100)
    {
        Frame();
        ++dimming;
        EXPECT_FALSE(title->Playing) << "still dimming after " << dimming << " frames";
    }
    EXPECT_NEAR(dimming, 30, 1) << "0.6 down to below 0.51 by 0.003 a frame";
    Frame();
    EXPECT_TRUE(title->Playing) << "the title starts once the light has dimmed";
    // At the last frame it stops and stays.
    title->Index = 38;
    // The 3 by 13 sheet has 39 frames, numbered 0 to 38, so the jump to 38 leaves only the end of
    // the animation to be played.
    Frame();
    EXPECT_FALSE(title->Playing);
    EXPECT_TRUE(state->titleDone);
}

} // namespace Testing
