/*
 * Binds the tuning fields to their key names through a property visitor, passes the same visitor
 * on to the feathers, and corrects a jump time that cannot be used. CheckRead has to run after
 * Describe has filled the tuning, since it looks at the value read.
 */
#include "game/player/PlayerKeys.h"

#include "engine/core/Console.h"
#include "engine/serialization/PropertyVisitor.h"
#include "game/player/PlayerFeathers.h"
#include "game/player/PlayerTuning.h"

namespace Game
{

void PlayerKeys::Describe(Engine::PropertyVisitor& visitor, PlayerTuning& t, PlayerFeathers& feathers)
{
    using Engine::PropertyKey;
    visitor.Value("Speed", t.speed);
    visitor.Value("MaximumSpeed", t.maximumSpeed);
    visitor.Value("Acceleration", t.acceleration);
    // The key is Break but the field is brake, the factor PlayerRun::Stop multiplies the sideways
    // speed by.
    visitor.Value("Break", t.brake);
    visitor.Value("MaxJumpTime", t.maxJumpTime);
    visitor.Value(PropertyKey("MaxHeight").KeptForFile(), t.maxHeight);
    visitor.Value("JumpRegulator", t.jumpRegulator);
    visitor.Value("Impulse", t.impulse);
    visitor.Value("FallingControl", t.fallingControl);
    visitor.Value("ImpulseBreak", t.impulseBreak);
    visitor.Value("ImpulseReductor", t.impulseReductor);
    visitor.Value("MinVelImpulse", t.minVelImpulse);
    visitor.Value("ExtraJumpVel", t.extraJumpVel);
    visitor.Value("AnglePercentage", t.anglePercentage);
    visitor.Value("DyingVelocity", t.dyingVelocity);
    visitor.Value("SlopeSlow", t.slopeSlow);
    visitor.Value("X_NOANGLE", t.xNoAngle);
    visitor.Value(PropertyKey("y_NOANGLE").KeptForFile(), t.yNoAngle);
    visitor.Value("X_ANGLE", t.xAngle);
    visitor.Value(PropertyKey("y_ANGLE").KeptForFile(), t.yAngle);
    feathers.Describe(visitor);
}

void PlayerKeys::CheckRead(PlayerTuning& t)
{
    // A negative time would put the jump's end before its start. With 0 the take-off window in
    // PlayerJump::Continue is empty.
    if (t.maxJumpTime < 0.0f)
    {
        Engine::Console::Out() << "PlayerController MaxJumpTime " << t.maxJumpTime
                               << " is negative: 0 used\n";
        t.maxJumpTime = 0.0f;
    }
}

} // namespace Game
