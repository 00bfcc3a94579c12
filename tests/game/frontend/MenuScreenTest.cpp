// What a player sees of the menus, rendered by the real graphics system into a hidden window (Xvfb). With
// OREMBA_SCREENSHOTS naming a folder, each test also leaves its pictures there for looking at.
#include "MenuTest.h"
#include "support/FrameShot.h"

#include "engine/app/Application.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StartUp.h"

#include <array>
#include <vector>

using namespace Engine;

namespace Testing
{

using Rgba = std::array<int, 4>;

// Compares captured pixels before and after an action, mostly by whether they differ or which is
// brighter, so the tests don't depend on exact colours.
class MenuScreenTest : public MenuTest
{
  protected:
    MenuScreenTest() { graphics = TestPlatform::Graphics::OpenGL; }
    void SetUp() override
    {
        MenuTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test reads pixels
        // without a context.
        ASSERT_TRUE(GraphicsManager::Instance()->hasContext) << "pixel tests need an OpenGL context (Xvfb)";
        // At reads the captured frame, so capture has to be on before the frames a test looks at.
        GraphicsManager::Instance()->SetFrameCapture(true);
    }
    // The presented pixel under a world point as the 9.6 x 5.4 camera at the origin shows it.
    Rgba At(float x, float y) const
    {
        const GraphicsManager* g = GraphicsManager::Instance();
        // Shifts the view's -0.5 to 0.5 range to 0 to 1 and scales it to the window. At 960 x 540
        // the point (2.4, 1.35) gives column 720 and row 405; rows count from the bottom, as y =
        // -2.7 gives row 0.
        const int px = static_cast<int>((x / 9.6f + 0.5f) * static_cast<float>(g->windowWidth));
        const int py = static_cast<int>((y / 5.4f + 0.5f) * static_cast<float>(g->windowHeight));
        const std::vector<unsigned char>& frame = g->CapturedFrame();
        const size_t at =
            (static_cast<size_t>(py) * static_cast<size_t>(g->windowWidth) + static_cast<size_t>(px)) * 4;
        // Four bytes per pixel. An empty frame or a point past its end gives -1 in each place,
        // which no real pixel can hold.
        if (at + 4 > frame.size())
            return {-1, -1, -1, -1};
        return {frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
    }
    // Runs from 0 to 765 with alpha left out; the splash test's limit of 200 is about 67 per
    // channel.
    static int Brightness(const Rgba& p) { return p[0] + p[1] + p[2]; }
    void Save(const std::string& name) const { FrameShot::Save(name); }
};

TEST_F(MenuScreenTest, TheSplashLogoFadesInOverItsBackdrop)
{
    LoadSceneFile("./data/Scenes/Intro.xml");
    Frames(3);
    const Rgba early = At(0.0f, 0.55f); // the emblem's plum centre
    Frames(40);
    const Rgba later = At(0.0f, 0.55f);
    Save("splash");
    EXPECT_EQ(platform->MessageBoxes().size(), 0u) << Log();
    EXPECT_NE(early, later) << "the logo is fading in";
    const Rgba backdrop = At(-4.0f, -2.4f);
    EXPECT_LT(Brightness(backdrop), 200) << "a dark dusk backdrop";
    // Stops as soon as the splash asks for another scene; the limit of 200 frames keeps a splash
    // that never ends from hanging the test.
    for (int i = 0; i < 200 && app->state == Application::Running; ++i)
        Frame();
    EXPECT_EQ(app->state, Application::Reload);
    EXPECT_EQ(Scene::Instance()->nextPath, "./data/Scenes/MainMenu.xml");
}

TEST_F(MenuScreenTest, AHoveredMainMenuButtonGrowsAndBrightens)
{
    LoadSceneFile(Game::StartUp::MainMenuBackupScene);
    // Parks the cursor in the upper right corner, so the first samples show the button at rest.
    MoveMouseTo(4.5f, 2.5f);
    Frames(2);
    // Just beyond the resting right end of "Continue" (2.8 wide at x = 0, y = 0.2).
    const Rgba outside = At(1.47f, 0.2f);
    const Rgba inside = At(0.9f, 0.2f);
    Save("menu");
    MoveMouseTo(0.0f, 0.2f);
    Frames(3);
    Save("menu_hover");
    // The resting edge is at 2.8 / 2 = 1.4, so the button must grow by more than 1.47 / 1.4, or 5
    // percent, to reach this pixel.
    EXPECT_NE(At(1.47f, 0.2f), outside) << "the grown button covers the pixel beside it";
    EXPECT_NE(At(0.9f, 0.2f), inside) << "and shows at full opacity, the sky no longer through it";
    EXPECT_EQ(platform->MessageBoxes().size(), 0u) << Log();
}

TEST_F(MenuScreenTest, ThePauseOverlayCoversTheFrozenPlaygroundAndOpensTheOptions)
{
    LoadSceneFile("./data/Scenes/Playground.xml");
    Frames(30);
    const Rgba level = At(-3.0f, -2.0f);
    TapKey(Key::Escape);
    ASSERT_FALSE(Menu()->pauseObjects.empty()) << Log();
    Frames(2);
    Save("pause");
    EXPECT_LT(Brightness(At(-3.0f, -2.0f)), Brightness(level)) << "the level is dimmed under the overlay";
    const Rgba resume = At(-1.0f, 0.95f);
    EXPECT_GT(resume[2], resume[1]) << "the plum resume button";
    // Heights are stored in the order FindChildren returns the crates; the second loop walks them
    // in that order again to compare each with its own.
    std::vector<float> crates;
    for (const GameObject* crate : Scene::Instance()->FindSpace("Space_1")->FindChildren("Crate"))
        crates.push_back(crate->GetComponent<TransformComp>()->local.translateY);
    // Without a crate the comparison below would pass with nothing checked.
    ASSERT_FALSE(crates.empty());
    Frames(10);
    size_t i = 0;
    for (const GameObject* crate : Scene::Instance()->FindSpace("Space_1")->FindChildren("Crate"))
        EXPECT_EQ(crate->GetComponent<TransformComp>()->local.translateY, crates[i++])
            << "the crates hang still";

    // Over the overlay's Options button; the click must bring up Options_Panel.
    MoveMouseTo(0.0f, 0.3f);
    Frames(2);
    ClickLeft();
    Frames(2);
    ASSERT_NE(Scene::Instance()->FindObject("Space_1/Options_Panel"), nullptr) << Log();
    Save("options");
    EXPECT_NE(At(-2.6f, 0.2f), At(-2.6f, 0.0f)) << "the full-screen label reads over the panel";
    EXPECT_EQ(platform->MessageBoxes().size(), 0u) << Log();
}

} // namespace Testing
