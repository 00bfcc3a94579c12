/*
 * Turns a contact normal into the slope angle and downhill flag that PlayerRun::Move reads from
 * the shared motion. MeetsASide tells whether a normal belongs to a side at all; ReadNormal
 * converts it to degrees, stores it in motion.slopeAngle and has Classify replace it there with
 * the slope.
 */
#include "game/player/PlayerSlope.h"

#include "game/player/PlayerMath.h"
#include "game/player/PlayerMotion.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

bool PlayerSlope::MeetsASide(const b2Fixture* fixture, const b2Vec2& localNormal)
{
    // Where the character's circle meets a polygon's corner (the lip of a low step, the end of a drawn
    // link) Box2D reports the direction from the corner to the circle's centre instead.
    if (fixture->GetType() != b2Shape::e_polygon)
        return true;
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    // Both are unit vectors, so 0.999 accepts a normal within about 2.6 degrees of a side's.
    for (int32 i = 0; i < polygon->m_count; ++i)
        if (b2Dot(polygon->m_normals[i], localNormal) > 0.999f)
            return true;
    return false;
}

void PlayerSlope::ReadNormal(PlayerMotion& motion, const b2Vec2& normal, float otherRotation)
{
    float a = (std::atan2(normal.y, normal.x) + otherRotation) * PlayerMath::DegreesPerRadian;
    // Only the overflow that could land among this gravity's slopes is wrapped: -250 becomes 110.
    // The opposite one counts as flat anyway.
    if (a < -180.0f && motion.gravitySign == 1)
        a += 360.0f;
    else if (a > 180.0f && motion.gravitySign == -1)
        a -= 360.0f;
    motion.slopeAngle = a;
    Classify(motion);
}

// Not repeatable: the result overwrites the input, so a second call would take a slope of 20 for a
// normal and give 0.
void PlayerSlope::Classify(PlayerMotion& motion)
{
    float a = motion.slopeAngle;
    if (motion.gravitySign == 1)
    {
        if ((a > 150.0f && a < 180.0f) || (a > 80.0f && a < 90.0f) || (a >= 90.0f && a < 100.0f) ||
            (a >= 0.0f && a < 30.0f) || a <= 0.0f || a >= 180.0f)
            a = 0.0f;
        else if (a > 30.0f && a < 80.0f)
        {
            // Straight up is 90, so a normal at 60 is a 30 degree slope descending to the right,
            // and one at 120 descends to the left.
            a = std::abs(a - 90.0f);
            motion.downhill = true;
        }
        else if (a > 100.0f && a < 150.0f)
        {
            a = std::abs(a - 90.0f);
            motion.downhill = false;
        }
    }
    else
    {
        if ((a >= -90.0f && a < -80.0f) || (a > -30.0f && a <= 0.0f) || (a > -100.0f && a <= -90.0f) ||
            (a > -180.0f && a < -150.0f) || a >= 0.0f || a <= -180.0f)
            a = 0.0f;
        else if (a > -80.0f && a < -30.0f)
        {
            // Under inverted gravity the ground's normal is -90, so -60 gives 30.
            a = std::abs(a + 90.0f);
            motion.downhill = true;
        }
        else if (a > -150.0f && a < -100.0f)
        {
            a = std::abs(a + 90.0f);
            motion.downhill = false;
        }
    }
    motion.slopeAngle = motion.lastDirection == -1 ? -a : a;
}

} // namespace Game
