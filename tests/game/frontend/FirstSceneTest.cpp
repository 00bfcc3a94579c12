// The game's first scene as the player meets it: every picture it names, filling the window.
#include "support/GLSceneTest.h"

#include "engine/app/Application.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/window/FrameRateController.h"
#include "game/frontend/StartUp.h"

using namespace Engine;

namespace Testing
{

namespace
{
constexpr Pixel Black{0, 0, 0, 255};
using FirstSceneTest = GLSceneTest;
} // namespace

// Runs the intro scene for 120 frames of 1/60 s, two seconds of game time, and then judges the
// picture left in the window.
TEST_F(FirstSceneTest, TheFirstSceneOfTheGameIsDrawnAsAPlayerSeesIt)
{
    Scene* scene = Scene::Instance();
    scene->RequestScene(Game::StartUp::IntroScene);
    scene->Load();
    ASSERT_FALSE(scene->spaces.empty());
    for (Space* space : scene->spaces)
        space->Initialize();
    // The loop below calls the managers itself, so the frame time is fixed by hand and the result
    // does not depend on the machine's speed.
    FrameRateController::Instance()->frameTime = 1.0 / 60.0;
    for (int frame = 0; frame < 120; ++frame)
    {
        Factory::Instance()->Update();
        LogicManager::Instance()->Update();
        PhysicsManager::Instance()->Update();
        RenderFrame();
    }
    SaveWindowPng("/tmp/oremba_intro.png");
    // One pixel in ten is sampled each way, 96 x 54 = 5184 in all. Fewer than 518 may be black
    // within a tolerance of 4, about a tenth of the window.
    int black = 0;
    for (int y = 0; y < 540; y += 10)
        for (int x = 0; x < 960; x += 10)
            if (PixelNear(WindowPixel(x, y), Black, 4))
                ++black;
    EXPECT_LT(black, 54 * 96 / 10) << "the scene fills the window";
    EXPECT_TRUE(platform->MessageBoxes().empty()) << "every picture it names exists";
}

} // namespace Testing
