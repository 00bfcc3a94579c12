// Focus and minimising through the test backend: a level pauses when the window loses the keyboard, a
// main menu does not, an ending cannot be paused, and a minimised window only pumps its messages.
#include "support/AppTest.h"

#include "engine/app/MenuSystem.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/WindowManager.h"

using namespace Engine;

namespace Testing
{

// Each test queues window messages by frame number, runs the application to its close, then looks
// at which frames ran logic.
class FocusRulesTest : public AppTest
{
  protected:
    /// Runs until frame 40 and returns, per frame index (pump - 1), whether logic ran in it.
    std::vector<bool> RunCountingLogic()
    {
        // One entry for each of the frames 0 to 40, the closing frame included, since that frame
        // still runs its logic.
        std::vector<bool> ran(41, false);
        Scripted driver;
        driver.SetEnabled(true);
        // Setting a flag instead of counting means a frame is recorded once, even if a second
        // enabled Scripted calls the hook in the same frame.
        Scripted::hook = [&](Scripted&)
        {
            // The pump that opens a frame has already been counted when logic runs, so the first
            // frame sees a count of 1 and gets index 0.
            const uint64_t frame = platform->PumpCount() - 1;
            if (frame < ran.size())
                ran[frame] = true;
        };
        platform->QueueAtFrame(40, PlatformMessage::Closed());
        Run();
        // The hook holds references to locals of this method and is shared by every Scripted, so
        // it must be empty before they go.
        Scripted::hook = nullptr;
        return ran;
    }
    // The range is half open: Count(ran, 10, 20) looks at frames 10 to 19. `to` may be 41 at most,
    // because the index is not checked.
    static size_t Count(const std::vector<bool>& ran, size_t from, size_t to)
    {
        size_t n = 0;
        for (size_t i = from; i < to; ++i)
            n += ran[i] ? 1 : 0;
        return n;
    }
};

TEST_F(FocusRulesTest, ALevelPausesWhenTheWindowLosesFocusAndGoesOnWhenItComesBack)
{
    MenuSystem* menu = app->GetMenuSystem();
    // A message acts in the frame that pumps it: frames 0 to 9 run, 10 to 19 stand still, and 20
    // runs again.
    platform->QueueAtFrame(10, PlatformMessage::Focus(false));
    platform->QueueAtFrame(20, PlatformMessage::Focus(true));
    const std::vector<bool> ran = RunCountingLogic();
    EXPECT_EQ(Count(ran, 0, 10), 10u) << "logic runs before the focus is lost";
    EXPECT_EQ(Count(ran, 10, 20), 0u) << "the level stands still from the frame the focus went";
    EXPECT_EQ(Count(ran, 20, 40), 20u) << "the plain menu system resumes when the focus returns";
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FALSE(WindowManager::Instance()->focusLost) << "the frame loop took the flag";
}

TEST_F(FocusRulesTest, AMainMenuKeepsRunningWithoutFocus)
{
    MenuSystem* menu = app->GetMenuSystem();
    Scripted mainMenu;
    // A non-null mainMenu is what makes the focus rule treat this as a main menu and not as a
    // level.
    menu->mainMenu = &mainMenu;
    platform->QueueAtFrame(10, PlatformMessage::Focus(false));
    const std::vector<bool> ran = RunCountingLogic();
    EXPECT_EQ(Count(ran, 0, 40), 40u);
    EXPECT_FALSE(menu->IsPaused()) << "the menu does not pause";
    EXPECT_FALSE(WindowManager::Instance()->focused);
    // The pointer refers to a local of this test, so it is cleared before the fixture tears the
    // application down.
    menu->mainMenu = nullptr;
}

TEST_F(FocusRulesTest, APauseOfThePlayerIsNotUndoneByTheFocusComingBack)
{
    MenuSystem* menu = app->GetMenuSystem();
    Scripted pauser;
    pauser.SetEnabled(true);
    // The first loss and return, in frames 5 and 8, are over before the player pauses. The second
    // pair, 12 and 14, falls inside that pause.
    platform->QueueAtFrame(5, PlatformMessage::Focus(false));
    platform->QueueAtFrame(8, PlatformMessage::Focus(true));
    platform->QueueAtFrame(12, PlatformMessage::Focus(false));
    platform->QueueAtFrame(14, PlatformMessage::Focus(true));
    // The player pauses in frame 10, before the focus goes again: coming back must leave that pause.
    size_t ranAfterPause = 0;
    Scripted::hook = [&](Scripted&)
    {
        const uint64_t frame = platform->PumpCount() - 1;
        if (frame == 10)
            menu->SetEnabled(true);
        // Frame 10 is left out because its logic is already running when the pause is set; the
        // pause shows from frame 11 on.
        if (frame > 10)
            ++ranAfterPause;
    };
    platform->QueueAtFrame(20, PlatformMessage::Closed());
    Run();
    Scripted::hook = nullptr;
    EXPECT_EQ(ranAfterPause, 0u) << "the player's pause held through the focus coming back";
}

TEST_F(FocusRulesTest, NothingPausesTheGameDuringALevelsEnding)
{
    app->levelEnding = true;
    platform->QueueAtFrame(10, PlatformMessage::Focus(false));
    const std::vector<bool> ran = RunCountingLogic();
    EXPECT_EQ(Count(ran, 0, 40), 40u);
    EXPECT_FALSE(app->GetMenuSystem()->IsPaused());
    app->levelEnding = false;
}

TEST_F(FocusRulesTest, AMinimisedWindowOnlyPumpsItsMessages)
{
    // A size of 0 by 0 is how the backend reports minimising. Frame 10 pumps it and still
    // finishes; turns 11 to 20 only pump, and turn 20 receives the new size, so logic is back in
    // 21.
    platform->QueueAtFrame(10, PlatformMessage::Sized(0, 0));
    platform->QueueAtFrame(20, PlatformMessage::Sized(960, 540));
    const std::vector<bool> ran = RunCountingLogic();
    EXPECT_EQ(Count(ran, 0, 11), 11u) << "the frame that saw the minimising still runs";
    EXPECT_EQ(Count(ran, 11, 21), 0u) << "no frame work while minimised";
    EXPECT_EQ(Count(ran, 21, 41), 20u);
    // Of 41 turns, 0 to 40, the ten from 11 to 20 are not counted as frames, which leaves 31.
    EXPECT_EQ(app->stats.Frames(), 31u) << "ten turns of the loop were only message pumps";
    EXPECT_EQ(FrameRateController::Instance()->frameCount, 31u);
    const Window* window = WindowManager::Instance()->mainWindow;
    EXPECT_EQ(window->width, 960.0f);
    EXPECT_FALSE(WindowManager::Instance()->minimised);
}

TEST_F(FocusRulesTest, ClosingAMinimisedWindowQuits)
{
    platform->QueueAtFrame(3, PlatformMessage::Sized(0, 0));
    platform->QueueAtFrame(6, PlatformMessage::Closed());
    Run();
    EXPECT_EQ(app->state, Application::Quit);
    // Pumps 0 to 6 make seven: the loop keeps pumping while minimised, or the close in turn 6
    // would never arrive, and it stops at once after it.
    EXPECT_EQ(platform->PumpCount(), 7u);
}

} // namespace Testing
