// Steady frames of play allocate nothing: after one warm-up jump, three hundred frames of running
// back and forth and jumping (state switches, contacts, the touched-stroke walk) without one operator new.
#include "PlayerGame.h"
#include "support/AllocationCounter.h"

#include "engine/core/KeyCodes.h"
#include "game/player/PlayerController.h"

namespace Testing
{
using namespace Level;
namespace Key = Engine::Key;

TEST_F(PlayerGame, RunningAndJumpingAllocateNothingInSteadyFrames)
{
#if OREMBA_COUNT_ALLOCATIONS
    Load(StaticBox("Ground", 0, -0.5f, 60, 1) + Player(0, 0.45f));
    // Warm-up: every state the loop below uses is entered once.
    Hold(Key::Letter('D'), 10, 40);
    Hold(Key::Space, 20, 40);
    Hold(Key::Letter('A'), 60, 80);
    // Counted: runs both ways with jumps, twice.
    for (int round = 0; round < 2; ++round)
    {
        const int start = 130 + round * 150;
        Hold(Key::Letter('D'), start, start + 60);
        Hold(Key::Space, start + 20, start + 45);
        Hold(Key::Letter('A'), start + 70, start + 130);
        Hold(Key::Space, start + 90, start + 95);
    }
    long long counted = -1;
    int jumps = 0;
    bool wasJumping = false;
    Play(440,
         [&](int f)
         {
             if (f == 120)
             {
                 AllocationCounter::Start();
             }
             if (f >= 120 && Controller()->Motion().jumping && !wasJumping)
                 ++jumps;
             wasJumping = Controller()->Motion().jumping;
             if (f == 430)
             {
                 counted = AllocationCounter::Stop();
             }
         });
    ASSERT_EQ(jumps, 4) << "the counted frames ran and jumped";
    EXPECT_EQ(counted, 0) << "operator new called during steady frames of play";
#else
    GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
}

} // namespace Testing
