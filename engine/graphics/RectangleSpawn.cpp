/*
 * Offsets a particle by a random amount within a rectangle centred on the position passed in, and
 * reads that rectangle's size as magnitudes.
 */
#include "engine/graphics/RectangleSpawn.h"

#include "engine/core/RandomGenerator.h"
#include "engine/serialization/ISerializer.h"

#include <cmath>

namespace Engine
{

void RectangleSpawn::Spawn(Vec2& position)
{
    RandomGenerator* random = RandomGenerator::Instance();
    const float u1 = random->RandomUnit();
    const float u2 = random->RandomUnit();
    // With size {4, 2}, draws of 0.25 and 1 give the offset {-1, 1}.
    position = position + Vec2{u1 * size.x - size.x / 2.0f, u2 * size.y - size.y / 2.0f};
}

namespace
{
class MagnitudesKind final : public PropertyKind<Vec2>
{
  public:
    void ReadTyped(ISerializer& serializer, const char* key, Vec2& size) const override
    {
        serializer.ReadVec2(key, &size);
        // Drops the signs: -4 by 2 is held as 4 by 2.
        size = {std::fabs(size.x), std::fabs(size.y)};
    }
};
const MagnitudesKind Magnitudes;
} // namespace

void RectangleSpawn::Describe(PropertyVisitor& visitor)
{
    visitor.Value("RectangleSize", size, Magnitudes);
}

} // namespace Engine
