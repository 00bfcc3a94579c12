/*
 * Sets the body's gravity scale each frame from the direction of gravity, the slope and the jump.
 * Flip only stores the wish, ReadSign turns it into 1 or -1, and Hold uses that sign, so ReadSign
 * must run before Hold.
 */
#include "game/player/PlayerGravity.h"

#include "game/player/PlayerBody.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerSlope.h"
#include "game/player/PlayerTuning.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

void PlayerGravity::Flip(bool inverted)
{
    motion.gravityInverted = inverted;
}

void PlayerGravity::ReadSign()
{
    motion.gravitySign = motion.gravityInverted ? -1 : 1;
}

void PlayerGravity::Hold()
{
    b2Body* b = body.Body();
    if (!b)
        return;
    const int32_t sign = motion.gravitySign;
    // A jump in the air on no slope skips this branch, so the ground scale is not forced on it.
    if (motion.slopeAngle == 0.0f && !(motion.inAir && motion.jumping))
        body.SetGravityScale(static_cast<float>(sign) * GroundGravityScale);
    else if (!motion.moving && !motion.inAir && b->GetLinearVelocity().x < tuning.maximumSpeed / 5.0f)
    {
        if ((motion.slopeAngle >= PlayerSlope::SlopeStickAngle && sign == 1) ||
            (motion.slopeAngle <= -PlayerSlope::SlopeStickAngle && sign == -1))
            body.SetGravityScale(static_cast<float>(sign) * SlopeStandGravityScale);
        const b2Vec2 v = b->GetLinearVelocity();
        // Small vertical drift is removed so that a standing character rests on the slope.
        if (std::abs(v.y) < VerticalRest)
            body.SetVelocity(v.x, 0.0f);
    }

    // This comes last, so it also damps a velocity changed above, and it repeats each frame while
    // the flag is set.
    if (motion.bounceDamping)
    {
        const b2Vec2 v = b->GetLinearVelocity();
        body.SetVelocity(v.x * BounceDampingFactor, v.y * BounceDampingFactor);
    }
}

} // namespace Game
