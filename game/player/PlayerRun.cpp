/*
 * Moves the character by reading the body's velocity, changing it and writing it back, using the
 * slope, facing and platform speed kept in the shared motion. Move adds speed in steps and Stop
 * scales it down, each asking for its animation. ClimbStrokeLip works over two frames, remembered
 * in motion.steppingUp, while RestsOnStroke only answers whether a stroke bears the character.
 */
#include "game/player/PlayerRun.h"

#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerMath.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerStateNames.h"
#include "game/player/PlayerTuning.h"
#include "game/player/StrokeFooting.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Game
{

using PlayerMath::DegreesPerRadian;
using PlayerMath::Quotient;

void PlayerRun::Move(int direction)
{
    b2Body* b = body.Body();
    if (!motion.jumping)
        animator.Request(PlayerStateNames::Run(), &PlayerStateNames::DanceRun());
    // The slope angle is signed by the facing, so a turn negates it along with the sprite's scale
    // and the body's shapes. This comes before the null check, so the facing changes even without
    // a body.
    if (direction != motion.lastDirection)
    {
        motion.slopeAngle = -motion.slopeAngle;
        if (Engine::TransformComp* transform = body.Transform())
            transform->local.scaleX = -transform->local.scaleX;
        body.MirrorShapes();
    }
    motion.lastDirection = direction;
    if (!b)
        return;
    b2Vec2 v = b->GetLinearVelocity();
    // Speed over the platform's: at 6 on a platform moving at 2, d is 4. At the maximum no more is
    // added, but a push against the current motion is still let through.
    const float d = std::abs(v.x) - std::abs(motion.platformVelocity.x);
    const float maximumSpeed = tuning.maximumSpeed;
    if (!(d < maximumSpeed || (v.x < 0.0f && direction == 1) || (v.x > 0.0f && direction == -1)))
        return;
    const float dir = static_cast<float>(direction);
    const float sign = static_cast<float>(motion.gravitySign);
    const Engine::Vec2& acceleration = tuning.acceleration;
    const Engine::Vec2& speed = tuning.speed;
    // A larger fallingControl weakens the steering: acceleration 10 over 15 + 5 adds 0.5 per call.
    if (motion.inAir)
        v.x = Quotient(acceleration.x, tuning.fallingControl + speed.x) * dir + v.x;
    else
    {
        const float slopeAngle = motion.slopeAngle;
        const float k = tuning.anglePercentage / 100.0f * acceleration.x * slopeAngle;
        const float s = std::sin(slopeAngle / DegreesPerRadian);
        // On flat ground the angle, k and s are 0, so a downhill flag left from an earlier slope
        // makes no difference.
        const bool downhillMove =
            (direction == 1 && motion.downhill) || (direction == -1 && !motion.downhill);
        // Near the maximum only a thousandth of the slope term goes into v.x. With a maximum of 5
        // and minVelImpulse 1 this starts above 4.
        if (maximumSpeed - tuning.minVelImpulse < d && d < maximumSpeed + tuning.minVelImpulse)
        {
            if (downhillMove)
            {
                const float m = tuning.slopeSlow / 100.0f * k;
                v = b2Vec2(m * 0.001f * dir + v.x, s * sign * m + v.y);
            }
            else
                v.x = k * 0.001f * dir + v.x;
        }
        else
        {
            if (downhillMove)
                v.x = Quotient(acceleration.x + k, speed.x) * dir + v.x;
            else
                v.x = Quotient(dir * acceleration.x + k, speed.x) + v.x;
            v.y = s * sign * k + v.y;
        }
    }
    body.SetVelocity(v.x, v.y);
}

void PlayerRun::ClimbStrokeLip()
{
    b2Body* b = body.Body();
    const auto* strokes = body.Strokes();
    const Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    // The time step must be positive because the lift divides by it.
    if (!b || !strokes || !world || !(world->timeStep > 0.0f))
        return;
    const float sign = static_cast<float>(motion.gravitySign);
    const b2Vec2 v = b->GetLinearVelocity();
    if (motion.steppingUp)
    {
        // Last frame's lift has raised the feet over the lip: no more rising, the stroke's top is ground.
        // The contacts are those found before that step, so they are not read again until the next.
        motion.steppingUp = false;
        // Only a rise is stopped; a fall that has already begun keeps its speed.
        if (v.y * sign > 0.0f)
            body.SetVelocity(v.x, 0.0f);
        return;
    }
    // A negative result means no lip. A lift of 0.12 in all at a step of 1/60 needs a speed of
    // 7.2, and a faster rise is kept.
    const float lip = StrokeFooting::LipAhead(*b, *strokes, motion.gravitySign, motion.lastDirection);
    if (lip < 0.0f)
        return;
    // Up by the lip's height in one step, then (next frame) no further: a step, not a hop.
    body.SetVelocity(v.x, sign * std::max(sign * v.y, (lip + StrokeFooting::LipClearance) / world->timeStep));
    motion.steppingUp = true;
}

bool PlayerRun::RestsOnStroke() const
{
    const b2Body* b = body.Body();
    const auto* strokes = body.Strokes();
    return b && strokes && StrokeFooting::HoldsUp(*b, *strokes, motion.gravitySign);
}

void PlayerRun::Stop()
{
    // The brake acts once per call: with 0.9, a speed of 5 becomes 4.5, then 4.05.
    if (b2Body* b = body.Body(); b && std::abs(tuning.speed.x) > 0.0f)
    {
        const b2Vec2 v = b->GetLinearVelocity();
        body.SetVelocity(tuning.brake * v.x, v.y);
    }
    animator.Request(PlayerStateNames::Idle(), &PlayerStateNames::DanceIdle());
}

} // namespace Game
