// Steady menu frames allocate nothing: the main menu (its character standing by, the brush selector for a
// cursor) with the cursor moving about, and the pause overlay with the cursor moving over its buttons (hover
// feedback growing and shrinking), run without one operator new.
#include "MenuTest.h"
#include "support/AllocationCounter.h"

#include "engine/app/Application.h"
#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StartUp.h"

namespace Testing
{

class MenuAllocationTest : public MenuTest
{
  protected:
    // Frames with the cursor passing over the given points in turn, 10 frames each; returns the count.
    long long CountOver(const std::vector<std::pair<float, float>>& points, int frames)
    {
        for (int i = 0; i < 60; ++i) // warm up every path once
        {
            const auto& p = points[static_cast<size_t>(i / 10) % points.size()];
            if (i % 10 == 0)
                MoveMouseTo(p.first, p.second);
            Frame();
        }
        AllocationCounter::Start();
        for (int i = 0; i < frames; ++i)
        {
            AllocationCounter::Pause();
            const auto& p = points[static_cast<size_t>(i / 10) % points.size()];
            if (i % 10 == 0)
                MoveMouseTo(p.first, p.second); // the script itself is the test's, not counted
            AllocationCounter::Resume();
            Frame();
        }
        return AllocationCounter::Stop();
    }
};

TEST_F(MenuAllocationTest, HoveringTheMainMenuAndThePauseOverlayAllocatesNothing)
{
#if OREMBA_COUNT_ALLOCATIONS
    LoadSceneFile(Game::StartUp::MainMenuBackupScene);
    // Away from the buttons: over one of their bodies the physics query hands back a fresh list (a
    // cost of the query, for the menu and the brush manager alike).
    EXPECT_EQ(CountOver({{0.0f, 1.55f}, {4.5f, 2.5f}, {-3.5f, -1.0f}, {3.0f, 1.0f}}, 300), 0)
        << "operator new called during steady main-menu frames";

    Engine::Scene::Instance()->currentPath.clear();
    LoadSceneFile("./data/Scenes/Playground.xml");
    Frames(5);
    TapKey(Engine::Key::Escape);
    ASSERT_FALSE(Menu()->pauseObjects.empty());
    EXPECT_EQ(CountOver({{0.0f, 1.05f}, {0.0f, 0.3f}, {4.5f, 2.5f}, {0.0f, -1.2f}}, 300), 0)
        << "operator new called during steady paused frames";
#else
    GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
}

} // namespace Testing
