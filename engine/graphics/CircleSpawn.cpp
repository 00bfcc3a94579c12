/*
 * Moves a particle's start position by a random offset within a radius, and reads that radius from
 * serialized data with its sign dropped.
 */
#include "engine/graphics/CircleSpawn.h"

#include "engine/core/RandomGenerator.h"
#include "engine/serialization/ISerializer.h"

#include <cmath>
#include <numbers>

namespace Engine
{

void CircleSpawn::Spawn(Vec2& position)
{
    RandomGenerator* random = RandomGenerator::Instance();
    const float u1 = random->RandomUnit();
    const float u2 = random->RandomUnit();
    const float turn = u2 * 2.0f * std::numbers::pi_v<float>;
    // For u2 = 0.5 the turn is about 3.14 and its square 9.87 radians, which wraps to about 3.59,
    // or 205 degrees.
    const float angle = turn * turn;
    // Distance grows linearly with u1, so uniform draws crowd towards the centre.
    position = position + Vec2{std::cos(angle), std::sin(angle)} * (u1 * radius);
}

namespace
{
class MagnitudeKind final : public PropertyKind<float>
{
  public:
    void ReadTyped(ISerializer& serializer, const char* key, float& radius) const override
    {
        serializer.ReadFloat(key, &radius);
        radius = std::fabs(radius);
    }
};
const MagnitudeKind Magnitude;
} // namespace

void CircleSpawn::Describe(PropertyVisitor& visitor)
{
    visitor.Value("CircleRadius", radius, Magnitude);
}

} // namespace Engine
