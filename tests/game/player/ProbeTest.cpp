/*
 * Plays a character on flat ground for 300 frames, with a long and a short press of Space and then
 * a run, and prints its motion and state for reading by eye.
 */
#include "PlayerGame.h"

#include "engine/core/KeyCodes.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>
#include <cstdio>

namespace Testing
{
using namespace Level;
namespace Key = Engine::Key;

TEST_F(PlayerGame, Probe)
{
    Load(StaticBox("Ground", 0, -0.5f, 40, 1) + Player(0, 0.6f));
    Hold(Key::Space, 60, 100);
    Hold(Key::Space, 160, 162);
    Hold(Key::Letter('D'), 220, 280);
    float top = -10;
    Play(300, [&](int f) {
        // Every fifth frame is enough elsewhere, but frames 59 to 109 are printed singly.
        if (f % 5 == 0 || (f > 58 && f < 110))
            std::printf("%d y=%.3f vy=%.3f x=%.3f vx=%.3f air=%d jump=%d g=%.2f state=%s\n", f, Y(), VY(), X(), VX(),
                        Controller()->inAir, Controller()->jumping, Body()->GetGravityScale(), CurrentState().c_str());
        top = std::max(top, Y());
    });
}
}
