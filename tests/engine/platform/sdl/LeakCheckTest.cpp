#include "engine/platform/sdl/SdlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define OREMBA_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define OREMBA_TEST_LEAK_CHECK 1
#endif
#endif

#ifdef OREMBA_TEST_LEAK_CHECK
#include <dlfcn.h>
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

#ifdef OREMBA_TEST_LEAK_CHECK
namespace
{

using BlockFunction = void* (*)();
using HoldFunction = void (*)(void*);
using TakeFunction = void* (*)();

// Where a thread's block of a run-time library was misread: 16 bytes past a page boundary, with the
// allocator's chunk header in the 16 bytes before it.
bool AfterChunkHeader(const void* block)
{
    return reinterpret_cast<uintptr_t>(block) % 4096 == 16;
}

// Takes blocks of the size the C library asks for a one-pointer thread-local block until the next one
// of this thread would start 16 bytes past a page boundary, then makes the thread's first use of the
// library there, holding a new number in it. True when the block landed there.
bool PlaceThreadBlockAfterChunkHeader(BlockFunction block, HoldFunction hold)
{
    constexpr int MaxTaken = 8192;
    std::unique_ptr<void*[]> taken(new void*[MaxTaken]);
    int count = 0;
    uintptr_t previous = 0;
    while (count < MaxTaken)
    {
        void* next = std::malloc(sizeof(void*));
        taken[count++] = next;
        const uintptr_t at = reinterpret_cast<uintptr_t>(next);
        if (previous != 0 && (2 * at - previous) % 4096 == 16)
            break;
        previous = at;
    }
    const bool placed = AfterChunkHeader(block());
    hold(new int(static_cast<int>(count)));
    for (int i = 0; i < count; ++i)
        std::free(taken[i]);
    return placed;
}

} // namespace
#endif

// The OpenGL driver's threads keep records in thread-local storage of a library opened at run time;
// the leak check at exit walks it. Wherever the heap puts such a block (here on purpose where the
// runtime took the allocator's own header for the block's extent and its tracer crashed), the check
// runs through and finds nothing lost.
TEST(LeakCheckTest, ThreadLocalBlocksOfALibraryOpenedAtRunTimeAreWalkedWhereverTheyLie)
{
#ifndef OREMBA_TEST_LEAK_CHECK
    GTEST_SKIP() << "only a leak-checking build has a leak report";
#else
    void* library = dlopen(OREMBA_THREAD_LOCAL_HOLDER, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto block = reinterpret_cast<BlockFunction>(dlsym(library, "ThisThreadsBlock"));
    const auto hold = reinterpret_cast<HoldFunction>(dlsym(library, "HoldInThisThread"));
    const auto take = reinterpret_cast<TakeFunction>(dlsym(library, "TakeFromThisThread"));
    ASSERT_NE(block, nullptr);
    ASSERT_NE(hold, nullptr);
    ASSERT_NE(take, nullptr);

    // Each thread's block is placed once, at its first use: a thread whose block landed elsewhere is
    // kept (its block is walked too) and another one tries, until one block lies on the boundary.
    std::mutex mutex;
    std::condition_variable released;
    bool checked = false;
    bool placed = PlaceThreadBlockAfterChunkHeader(block, hold);
    std::vector<std::thread> threads;
    for (int attempt = 0; !placed && attempt < 16; ++attempt)
    {
        std::promise<bool> outcome;
        std::future<bool> landed = outcome.get_future();
        threads.emplace_back(
            [&, outcome = std::move(outcome)]() mutable
            {
                outcome.set_value(PlaceThreadBlockAfterChunkHeader(block, hold));
                std::unique_lock<std::mutex> lock(mutex);
                released.wait(lock, [&] { return checked; });
                delete static_cast<int*>(take());
            });
        placed = landed.get();
    }
    // Only the blocks point to the numbers they hold while the check runs.
    const int leaks = placed ? __lsan_do_recoverable_leak_check() : 0;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        checked = true;
    }
    released.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    delete static_cast<int*>(take());

    ASSERT_TRUE(placed) << "no thread's block could be put 16 bytes past a page boundary";
    EXPECT_EQ(leaks, 0) << "the leak report above lists what was lost";
#endif
}

} // namespace Testing
