// The options buttons against the game's own backend: a real SDL window under the X server (Xvfb in CI).
#include "MenuTest.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/ArrowResolutionButton.h"
#include "game/frontend/CheckFullScreenButton.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StartUp.h"

#include <cstdlib>

using namespace Engine;

namespace Testing
{

/// The whole application on the SDL backend. The window, its size and full screen are the real ones;
/// the pointer is placed for the menu by writing the input manager's sampled position each frame
/// (the X server's pointer is not the test's to move).
class SdlWindowMenuTest : public ::testing::Test
{
  protected:
    // Without a display the skip comes before anything is created, so app stays null and TearDown
    // has nothing to undo.
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        scratch = std::make_unique<ScratchDirectory>();
        // The raw pointer is taken before the move hands ownership to Platform. It stays usable
        // for size queries until TearDown installs null.
        auto backend = std::make_unique<SdlPlatform>();
        sdl = backend.get();
        Platform::Install(std::move(backend));
        Console::BeginCapture();
        Application::Create();
        WindowManager::Instance()->CreateMainWindow();
        Game::StartUp::Install();
        app = Application::Instance();
        app->SetMenuSystem(std::make_unique<Game::MenuManager>());
        app->Initialize();
        ASSERT_TRUE(sdl->HasWindow());
        window = WindowManager::Instance()->mainWindow;
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp; a null app marks that case.
        if (!app)
            return;
        // Taken down in the reverse of SetUp: systems first, then the application, then the
        // backend whose window they used, and last the scratch folder.
        app->state = Application::ShuttingDown;
        app->ShutdownSystems();
        Application::Destroy();
        Console::EndCapture();
        Platform::Install(nullptr);
        scratch.reset();
    }
    void LoadOptions()
    {
        // A minimal scene: a main camera 9.6 wide and 5.4 high at the origin, an object with the
        // DummyMenu component, and a Pause_Options object with only a transform. The options
        // pieces themselves come from the shipped file loaded below.
        const std::string text =
            "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources><Spaces>"
            "<Engine::Space><Name value=\"Space_1\"/><Layer value=\"0\"/><Children>"
            "<Engine::GameObject><Name value=\"Camera\"/><Components><Engine::TransformComp/><Engine::Camera>"
            "<Viewport value=\"./data/Viewports/Main.viewport\"/><Game_start_tr><Translate x=\"0\" y=\"0\"/>"
            "<Scale x=\"9.6\" y=\"5.4\"/><Rotate value=\"0\"/></Game_start_tr><Is_main value=\"true\"/>"
            "</Engine::Camera></Components></Engine::GameObject>"
            "<Engine::GameObject><Name value=\"Menu\"/><Components><Engine::TransformComp/><Game::DummyMenu/>"
            "</Components></Engine::GameObject>"
            "<Engine::GameObject><Name value=\"Pause_Options\"/><Components><Engine::TransformComp/>"
            "</Components></Engine::GameObject></Children></Engine::Space></Spaces></root>";
        Scene* scene = Scene::Instance();
        // Load takes its file from nextPath, so the text goes to the scratch folder first and the
        // path that Write returns is passed on.
        scene->nextPath = scratch->Write("data/Scenes/sdl_menu.xml", text);
        scene->Load();
        // Walking by index and asking for the size each time keeps the loop valid even if
        // initializing a space adds another one.
        for (size_t i = 0; i < scene->spaces.size(); ++i)
            scene->spaces[i]->Initialize();
        // The shipped options sub-menu, as its opener creates it.
        for (GameObject* object : Game::MenuManager::LoadObjects(
                 "./data/Scenes/_pause_options.xml", Game::MenuManager::Instance()->ChoosePauseSpace()))
            object->Initialize();
        // Set after loading and initializing, so the first frame already runs as normal play, with
        // the pointer in its resting corner.
        app->state = Application::Running;
        Frame();
    }
    // One frame of the loop with the pointer over a world point and the left button as given.
    void Frame(float x = -4.7f, float y = 2.6f, InputManager::State left = InputManager::Up)
    {
        // By default the pointer rests at (-4.7, 2.6). The view reaches from -4.8 to 4.8 and from
        // -2.7 to 2.7, so that is a corner 0.1 inside both edges, away from the pieces the tests
        // click.
        FrameRateController* frames = FrameRateController::Instance();
        frames->StartFrame();
        Factory::Instance()->Update();
        WindowManager::Instance()->Update();
        InputManager* input = InputManager::Instance();
        // The sampled position and button are overwritten after the input update, which would
        // replace them, and before the menu update, which needs them for this frame.
        input->Update();
        const Camera* camera = Scene::Instance()->mainCamera;
        input->mousePosition = camera ? camera->WorldToScreen({x, y}) : Vec2{};
        input->buttons[InputManager::Left] = left;
        Game::MenuManager* menu = Game::MenuManager::Instance();
        menu->Update();
        // Logic stands still while the game is paused unless a main menu is present. The menu is
        // updated before this check, so it runs in either case.
        if (!menu->IsPaused() || menu->HasMainMenu())
            LogicManager::Instance()->Update();
        GraphicsManager::Instance()->Update();
        AudioManager::Instance()->Update();
        frames->EndFrame();
    }
    void Click(float x, float y)
    {
        // Six frames: two hovering, one with the button Triggered, one Released, then two with the
        // pointer back in the corner and the button up, so that the next click starts from a clean
        // press.
        Frame(x, y);
        Frame(x, y);
        Frame(x, y, InputManager::Triggered);
        Frame(x, y, InputManager::Released);
        Frame();
        Frame();
    }
    // Where the shipped options sub-menu puts its pieces (camera at the origin, 9.6 x 5.4).
    static constexpr float Row = 1.25f;
    // The arrow and Apply share the height Row and differ only in x, so a resolution change is two
    // clicks along one line.
    static constexpr float RightArrow = 1.85f;
    static constexpr float Apply = 2.65f;
    static constexpr float FullScreenX = 0.35f;
    static constexpr float FullScreenY = 0.5f;

    // Asks the backend for the size instead of reading the Window object's fields, so a field that
    // changed without the real window following would be caught.
    void ExpectDrawable(int width, int height)
    {
        int w = 0;
        int h = 0;
        sdl->GetDrawableSize(w, h);
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
    }

    std::unique_ptr<ScratchDirectory> scratch;
    // Not owned: the installed Platform holds the backend.
    SdlPlatform* sdl = nullptr;
    Application* app = nullptr;
    Window* window = nullptr;
};

TEST_F(SdlWindowMenuTest, TheResolutionButtonsResizeTheRealWindowAndRefuseTooLargeSizes)
{
    LoadOptions();
    auto* sizes = Scene::Instance()
                      ->FindObject("Space_1/Options_Resolution")
                      ->GetComponent<Game::ArrowResolutionButton>();
    ASSERT_NE(sizes, nullptr) << Console::Captured();
    EXPECT_EQ(sizes->resolution, 0) << "960 x 540 is the window's size and the list's first";
    // The arrow only moves the choice from entry 0 to entry 1. The window stays at 960 x 540 until
    // Apply is clicked.
    Click(RightArrow, Row);
    EXPECT_EQ(sizes->resolution, 1);
    ExpectDrawable(960, 540);
    Click(Apply, Row);
    EXPECT_EQ(window->width, 1280.0f);
    ExpectDrawable(1280, 720);

    int desktopWidth = 0;
    int desktopHeight = 0;
    sdl->GetDesktopSize(desktopWidth, desktopHeight);
    Click(RightArrow, Row);
    Click(Apply, Row);
    // The desktop size depends on the X server, so both outcomes are covered. On a 1280 x 1024
    // screen 1600 is too wide: the window must stay at 1280 x 720 and the refusal must be logged.
    if (desktopWidth < 1600 || desktopHeight < 900)
    {
        EXPECT_EQ(window->width, 1280.0f)
            << "1600 x 900 does not fit the " << desktopWidth << " x " << desktopHeight << " desktop";
        ExpectDrawable(1280, 720);
        EXPECT_NE(Console::Captured().find("Resolution 1600 x 900 does not fit the desktop"),
                  std::string::npos);
    }
    else
        ExpectDrawable(1600, 900);
}

TEST_F(SdlWindowMenuTest, TheFullScreenBoxFillsTheDesktopAndApplyLeavesIt)
{
    LoadOptions();
    auto* box = Scene::Instance()
                    ->FindObject("Space_1/Options_Fullscreen")
                    ->GetComponent<Game::CheckFullScreenButton>();
    ASSERT_NE(box, nullptr);
    int desktopWidth = 0;
    int desktopHeight = 0;
    sdl->GetDesktopSize(desktopWidth, desktopHeight);
    Click(FullScreenX, FullScreenY);
    EXPECT_TRUE(box->checked);
    EXPECT_TRUE(window->fullscreen);
    ExpectDrawable(desktopWidth, desktopHeight);

    // No arrow was clicked, so leaving full screen is expected to give back the 960 x 540 the
    // window started with.
    Click(Apply, Row);
    EXPECT_FALSE(window->fullscreen);
    EXPECT_FALSE(box->checked) << "leaving full screen unchecks the box";
    ExpectDrawable(960, 540);
}

} // namespace Testing
