#pragma once

class b2Fixture;
struct b2Vec2;

namespace Game
{

struct PlayerMotion;

/// The slope under the character, read from the normal of a contact of its circle: the signed angle
/// in degrees it climbs (0 on flat ground, a wall or a ceiling) and whether it runs downhill.
class PlayerSlope
{
  public:
    static constexpr float SlopeStickAngle = 10.0f;

    /// Whether the contact's normal is that of a side of the fixture's shape (a polygon's corner
    /// gives the direction from the corner instead, which is no slope).
    static bool MeetsASide(const b2Fixture* fixture, const b2Vec2& localNormal);
    /// Takes the slope from a contact normal (local to the other body, turned by `otherRotation`
    /// radians) and classifies it.
    static void ReadNormal(PlayerMotion& motion, const b2Vec2& normal, float otherRotation);
    /// Turns the normal angle in `motion.slopeAngle` into the slope's angle for the gravity and the
    /// facing in `motion`, setting `motion.downhill` where the slope is one.
    static void Classify(PlayerMotion& motion);
};

} // namespace Game
