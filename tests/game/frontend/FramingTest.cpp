/*
 * Checks the timed screens around the game: a splash logo that fades in and then requests the next
 * scene, and a credits roll that scrolls, pauses and finally closes its own menu level. Most tests
 * build a scene from XML and step it frame by frame, recording alpha values or stop positions as
 * they go. The last one updates the credits component directly, without a scene, to pin down the
 * exact sequence of updates.
 */
#include "engine/core/Systems.h"
#include "engine/logic/LogicManager.h"
#include "MenuTest.h"
#include "support/TextCount.h"

#include "engine/app/Application.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "game/frontend/ExitCredits.h"
#include "game/frontend/MenuManager.h"

#include <sstream>
#include <vector>

using namespace Engine;

namespace Testing
{

namespace
{
// The sprite starts with alpha 0, so whatever opacity a test sees comes from the fade. Both times
// are in seconds and run independently of each other.
std::string Logo(float alphaTime, float sceneTime)
{
    std::ostringstream keys;
    keys << "<Game::QuorvelLogo><Is_Enabled value=\"true\"/><Alpha_time value=\"" << alphaTime
         << "\"/><Scene_time value=\"" << sceneTime << "\"/><Next_scene value=\"./data/Scenes/after.xml\"/>"
         << "</Game::QuorvelLogo>";
    return Object("Logo", 0.0f, 0.0f, 4.0f, 2.0f, SpriteXml(0.0f) + keys.str());
}

} // namespace

TEST_F(MenuTest, TheSplashFadesInThenSwitchesScene)
{
    LoadScene(Logo(0.5f, 1.0f));
    // The loop stops as soon as the change is requested and the next scene is not loaded, so this
    // pointer can still be read afterwards.
    const Sprite* logo = Scene::Instance()->FindObject("Space_1/Logo")->GetComponent<Sprite>();
    std::vector<float> alphas;
    int frames = 0;
    // The limit of 200 frames ends the test with a failure if the splash never asks for its next
    // scene.
    while (app->state == Application::Running && frames < 200)
    {
        Frame();
        alphas.push_back(logo->Color.a);
        ++frames;
    }
    ASSERT_EQ(app->state, Application::Reload);
    EXPECT_EQ(Scene::Instance()->nextPath, "./data/Scenes/after.xml");
    EXPECT_NEAR(frames, 61, 2) << "the switch comes once a second of frame time has passed";
    // Index 15 is the sixteenth frame. At about sixty frames a second that is 0.27 s of the 0.5 s
    // fade, an alpha near 0.53 and within the margin.
    EXPECT_NEAR(alphas[15], 0.5f, 0.05f) << "half-way through the half-second fade";
    for (size_t i = 1; i < alphas.size(); ++i)
        EXPECT_GE(alphas[i], alphas[i - 1]) << "frame " << i;
    EXPECT_FLOAT_EQ(alphas.back(), 1.0f) << "fully opaque before the switch";
    EXPECT_FLOAT_EQ(logo->Color.r, 1.0f) << "only the alpha changes";
}

// The scene time does not wait for the fade: after 0.5 s of a 2 s fade the alpha is about 0.5 / 2
// = 0.25.
TEST_F(MenuTest, ASplashShorterThanItsFadeSwitchesBeforeItIsOpaque)
{
    LoadScene(Logo(2.0f, 0.5f));
    const Sprite* logo = Scene::Instance()->FindObject("Space_1/Logo")->GetComponent<Sprite>();
    for (int i = 0; i < 200 && app->state == Application::Running; ++i)
        Frame();
    ASSERT_EQ(app->state, Application::Reload);
    EXPECT_LT(logo->Color.a, 0.3f);
    EXPECT_GT(logo->Color.a, 0.2f);
}

class CreditsTest : public MenuTest
{
  protected:
    // A main menu whose "Credits" button opens the credits roll as a menu level of its own.
    void Load(const std::string& creditsKeys)
    {
        // The roll is written to a file of its own, which the Credits button names as its Path.
        // Its ExtenderButton has scale 1 and alpha 0, so hovering does not change the picture.
        scratch->Write("data/Scenes/test_credits.xml",
                       "<root><Set>" +
                           Object("Roll", 0.0f, 0.0f, 4.0f, 6.0f,
                                  SpriteXml() +
                                      "<Game::ExtenderButton><Scale x=\"1\" y=\"1\"/><Alpha value=\"0\"/>"
                                      "</Game::ExtenderButton><Game::ExitCredits>" +
                                      creditsKeys + "</Game::ExitCredits>") +
                           "</Set></root>");
        LoadScene(Object("Menu", 0.0f, 0.0f, 1.0f, 1.0f, "<Game::DummyMenu/>") +
                  Object("Credits", 3.5f, -2.0f, 2.0f, 1.0f,
                         SpriteXml() + "<Game::ExtenderButton>" +
                             Value("Path", "./data/Scenes/test_credits.xml") + "</Game::ExtenderButton>"));
        Frame();
        MoveMouseTo(3.5f, -2.0f);
        Frames(2);
        ClickLeft();
        MoveMouseTo(-4.5f, 2.5f);
    }
};

// The roll stops after each of its four distances, and the last pause ends by closing the level
// and destroying the roll with it.
TEST_F(CreditsTest, TheRollPausesFourTimesThenClosesItsLevel)
{
    Load("<DisplayTime value=\"0.1\"/><TransitionSpeed value=\"2\"/><StartDisplacement x=\"0\" y=\"-3\"/>"
         "<DistanceToFirstNames value=\"0.5\"/><DistanceToSecondNames value=\"0.3\"/>"
         "<DistanceToThirdNames value=\"1\"/><DistanceToFinalStop value=\"0.2\"/>");
    GameObject* roll = Scene::Instance()->FindObject("Space_1/Roll");
    ASSERT_NE(roll, nullptr) << Log();
    const auto* credits = roll->GetComponent<Game::ExitCredits>();
    ASSERT_EQ(Menu()->menuLevels.size(), 2u);
    std::vector<float> stops;
    bool wasHolding = credits->holding;
    for (int i = 0; i < 2000 && Scene::Instance()->FindObject("Space_1/Roll"); ++i)
    {
        Frame();
        // The frame just run may have closed the level and destroyed the roll. The credits pointer
        // must not be read after that, so the loop leaves first.
        if (!Scene::Instance()->FindObject("Space_1/Roll"))
            break;
        // Only the change from scrolling to holding is recorded, which gives one position per
        // pause however many frames it lasts.
        if (credits->holding && !wasHolding)
            stops.push_back(credits->anchorY);
        wasHolding = credits->holding;
    }
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/Roll"), nullptr) << "the roll's level was closed";
    EXPECT_EQ(Menu()->menuLevels.size(), 1u);
    ASSERT_EQ(stops.size(), 4u);
    // Each stop lies past its distance from the last stop (the start, y = -3, for the first) by less
    // than one scroll step of 2 x 0.016: first, then third, second and final.
    const float distances[] = {0.5f, 1.0f, 0.3f, 0.2f};
    // Each stop is measured from the one before, so overshoot does not add up. The first has to
    // lie above -2.5 and at most 0.032 beyond it, apart from rounding.
    float from = -3.0f;
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_GT(stops[i] - from, distances[i]) << "stop " << i;
        EXPECT_LE(stops[i] - from, distances[i] + 2.0f * Game::ExitCredits::Step + 1e-4f) << "stop " << i;
        from = stops[i];
    }
    EXPECT_EQ(Occurrences(Log(), "displaying\n"), 3u);
}

// Runs the component without a game object, so the transform and the first distance, which no
// Initialize has set, are filled in by hand.
TEST(ExitCreditsSteps, WithAllDistancesZeroEachPauseFollowsOneScrollStep)
{
    Engine::Systems systems;
    systems.Create<Engine::LogicManager>();
    // The credits close their menu level through the menu system.
    systems.Create<Game::MenuManager>();
    Game::ExitCredits credits;
    TransformComp transform;
    credits.transform = &transform;
    credits.displayTime = 0.05f;
    credits.transitionSpeed = 1.0f;
    credits.distanceToFirstNames = credits.distanceToSecondNames = credits.distanceToThirdNames =
        credits.distanceToFinalStop = 0.0f;
    credits.nextDistance = 0.0f;
    // s: a scroll update, h: an update spent holding, c: the update that closes the menu level.
    std::string steps;
    for (int i = 0; i < 40; ++i)
    {
        // Both flags are read before Update, because Update changes the fields they depend on. The
        // letter thus describes the state in which the update began.
        const bool closing = credits.holding && credits.pauses == 3 && credits.holdTime > credits.displayTime;
        const bool held = credits.holding;
        credits.Update();
        steps += closing ? 'c' : held ? 'h' : 's';
        if (closing)
            break;
    }
    // A hold ends in the update that finds more than 0.05 s counted. In steps of 0.016, counting
    // from 0 takes four updates to reach 0.064 and a fifth to end the hold. Later holds start at
    // 0.016 and need four, and in the last one the fourth is the closing update.
    EXPECT_EQ(steps, "shhhhhshhhhshhhhshhhc") << "the first hold counts from 0, later ones from one step";
    EXPECT_EQ(credits.pauses, 3);
}

} // namespace Testing
