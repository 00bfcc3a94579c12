/*
 * Drives a jump by setting the body's velocity and gravity scale against a clock. Start or
 * StartScripted fixes the end time, Continue picks take-off, rise or fall by comparing jumpClock
 * with jumpEnd, and Land closes the jump. motion.jumping and motion.jumpLaunched carry the phase
 * from call to call. A take-off needs jumpLaunched to be false beforehand, which Land and the last
 * part of Continue see to.
 */
#include "game/player/PlayerJump.h"

#include "engine/window/FrameRateController.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerGravity.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMath.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerRun.h"
#include "game/player/PlayerStateNames.h"
#include "game/player/PlayerTuning.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

namespace
{
double Now()
{
    return Engine::FrameRateController::Instance()->SimulationSeconds();
}
} // namespace

void PlayerJump::Start()
{
    const double now = Now();
    // A tenth of the jump time: with maxJumpTime 0.5 the window is 0.05, so Continue takes off
    // while between 0.45 and 0.55 seconds are left.
    jumpWindow = static_cast<double>(tuning.maxJumpTime) * 0.1;
    motion.jumping = true;
    motion.moving = true;
    jumpClock = now;
    jumpEnd = now + static_cast<double>(tuning.maxJumpTime);
    body.SetGravityScale(PlayerGravity::GroundGravityScale);
    animator.Request(PlayerStateNames::Jump(), &PlayerStateNames::DanceJump());
}

void PlayerJump::Land()
{
    jumpClock = 0.0;
    motion.jumping = false;
    motion.jumpLaunched = false;
}

// Sets only the clock; jumping and the window come from KeepScripted, which has to follow in the
// same frame. Move may ask for the run animation, so the jump is requested after it.
void PlayerJump::StartScripted()
{
    animator.Request(PlayerStateNames::Idle());
    run.Move(1);
    const double now = Now();
    jumpClock = now;
    jumpEnd = now + static_cast<double>(tuning.maxJumpTime);
    animator.Request(PlayerStateNames::Jump());
}

void PlayerJump::KeepScripted()
{
    jumpWindow = static_cast<double>(tuning.maxJumpTime) * 0.1;
    motion.jumping = true;
    motion.moving = true;
    motion.scripted = true;
    if (b2Body* b = body.Body())
        b->SetGravityScale(PlayerGravity::GroundGravityScale);
    Continue();
}

void PlayerJump::Continue()
{
    b2Body* b = body.Body();
    if (!b)
        return;
    const double now = Now();
    const float sign = static_cast<float>(motion.gravitySign);
    // jumpClock still holds an earlier call's time here, so a held jump gets one last call after
    // its end has passed; the next one takes the branch below.
    if (jumpEnd >= jumpClock && motion.jumping && (PlayerInput::JumpHeld() || motion.scripted))
    {
        jumpClock = now;
        const double left = jumpEnd - now;
        b2Vec2 v = b->GetLinearVelocity();
        if (PlayerInput::RunDown())
        {
            if (!motion.jumpLaunched)
            {
                if (std::abs(v.x) < tuning.minVelImpulse)
                    jumpImpulseX = tuning.impulse / 100.0f * tuning.impulseBreak *
                                   static_cast<float>(motion.lastDirection);
                else
                {
                    // With impulse 20, a run at speed 5 gains 20 / 100 * 5 = 1 sideways.
                    jumpImpulseX = tuning.impulse / 100.0f * v.x;
                    if (std::abs(v.x) > tuning.extraJumpVel + tuning.maximumSpeed)
                        jumpImpulseX = PlayerMath::Quotient(jumpImpulseX, tuning.impulseReductor);
                }
            }
        }
        else
            jumpImpulseX = 0.0f;
        const double maxTime = static_cast<double>(tuning.maxJumpTime);
        // A jump time of 0 leaves this range empty, so there is no take-off.
        if (maxTime - jumpWindow < left && left <= maxTime + jumpWindow && !motion.jumpLaunched)
        {
            // The take-off speed is over what the feet push against: from a lift on its way up or
            // down the character jumps as high over it as from the ground.
            v = b2Vec2(v.x + jumpImpulseX, sign * tuning.speed.y + motion.platformVelocity.y);
            motion.jumpLaunched = true;
        }
        else
            v.y += sign * PlayerMath::Quotient(static_cast<float>(left), tuning.jumpRegulator);
        body.SetVelocity(v.x, v.y);
    }
    else if (jumpClock > jumpEnd && motion.jumping)
    {
        if (!motion.inAir || run.RestsOnStroke())
        {
            motion.jumping = false;
            motion.jumpLaunched = false;
        }
        body.SetGravityScale(sign * tuning.acceleration.y);
    }
    else
    {
        body.SetGravityScale(sign * tuning.acceleration.y);
        // Letting go early moves the clock past the end (12.2 becomes 112.2 against 12.5), so
        // pressing Space again in the air does not resume the rise.
        jumpClock += 100.0;
    }
}

} // namespace Game
