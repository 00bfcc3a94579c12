// The scripted leap a menu button starts, and the keyboard taken away by a cutscene.
#include "PlayerGame.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Testing
{
using namespace Level;

// Load leaves the input free from frame 0, so the blocked input expected at the end has to come
// from the scripted jump itself.
TEST_F(PlayerGame, AScriptedLeapTurnsTheCharacterRightAndJumpsWithoutAKey)
{
    // The box is centred at y = -0.5 and 1 high, so its top lies at -0.5 + 0.5 = 0.
    Load(StaticBox("Ground", 0, -0.5f, 40, 1) + Player(0, 0.45f));
    // Facing left first, so that the leap has to turn it round.
    Hold(Engine::Key::Letter('A'), 2, 12);
    float restY = 0.0f;
    float peak = 0.0f;
    float xAtLeap = 0.0f;
    bool jumpedState = false;
    Play(80,
         [&](int f)
         {
             // A is released at frame 12, which leaves 18 frames to settle before the leap. The
             // hook runs ahead of the character's update, so both readings are taken before the
             // jump has moved it.
             if (f == 30)
             {
                 restY = Y();
                 xAtLeap = X();
                 Controller()->StartScriptedJump();
             }
             if (f >= 30)
             {
                 // Called in each frame from 30 to 79, the starting frame included, in place of a
                 // held jump key.
                 Controller()->KeepScriptedJump();
                 peak = std::max(peak, Y());
                 // Collected over the frames, because the jump state may be over by the time Play
                 // returns.
                 jumpedState = jumpedState || CurrentState() == "Game::PlayerAnimJump";
             }
         });
    EXPECT_GT(peak - restY, 1.0f) << "the leap rises as a held jump does";
    EXPECT_GT(X() - xAtLeap, 0.1f) << "and carries the character to the right";
    EXPECT_EQ(Controller()->Motion().lastDirection, 1);
    EXPECT_GT(PlayerObject()->GetComponent<Engine::TransformComp>()->local.scaleX, 0.0f) << "it faces right";
    EXPECT_TRUE(Controller()->InputBlocked()) << "the keyboard stays out of a scripted leap";
    EXPECT_TRUE(jumpedState);
}

TEST_F(PlayerGame, BlockedInputKeepsTheCharacterStillUntilItIsGivenBack)
{
    Load(StaticBox("Ground", 0, -0.5f, 40, 1) + Player(0, 0.45f));
    // The release arrives at the start of frame 40, before the hook gives the input back in that
    // frame. This hold therefore lies wholly inside the blocked span, and the run measured at the
    // end comes from the second one, frames 50 to 79.
    Hold(Engine::Key::Letter('D'), 10, 40);
    Hold(Engine::Key::Letter('D'), 50, 80);
    float xWhileBlocked = 0.0f;
    Play(80,
         [&](int f)
         {
             // Has to be later than frame 0, where Play itself unblocks the input of a free
             // character.
             if (f == 5)
                 Controller()->BlockInput();
             if (f == 40)
             {
                 xWhileBlocked = X();
                 Controller()->UnblockInput();
             }
         });
    EXPECT_NEAR(xWhileBlocked, 0.0f, 1e-3f) << "D held while blocked moves nothing";
    EXPECT_GT(X(), 1.0f) << "given back, D runs again";
    EXPECT_FALSE(Controller()->InputBlocked());
}

} // namespace Testing
