#include "engine/platform/sdl/SdlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define OREMBA_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define OREMBA_TEST_LEAK_CHECK 1
#endif
#endif

#ifdef OREMBA_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace Testing
{

// A window with a context that draws, then goes with SDL's video subsystem (as the game's window goes
// at quit): the OpenGL driver's own records must not reach the leak report, whatever the driver does
// when it is unloaded.
TEST(LeakCheckTest, AWindowThatDrewAndWentLeavesNothingForTheLeakReport)
{
#ifndef OREMBA_TEST_LEAK_CHECK
    GTEST_SKIP() << "only a leak-checking build has a leak report";
#else
    for (int round = 0; round < 2; ++round)
    {
        auto window = Engine::SdlWindow::Create("Oremba", 320, 180, Engine::SdlWindow::Visibility::Hidden);
        ASSERT_NE(window, nullptr);
        std::string glewError;
        ASSERT_EQ(window->CreateContext(3, 3, glewError), Engine::GLContextStatus::Ok) << glewError;
        glClear(GL_COLOR_BUFFER_BIT);
        window->Swap();
    }
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the leak report above lists what was lost";
#endif
}

} // namespace Testing
