/*
 * Shifts a new particle's position by a random offset within the rectangle, and keeps the size in
 * the scene file.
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
    // Subtracting half the size centres the range: width 4 with u1 = 0.25 gives 1 - 2 = -1.
    position = position + Vec2{u1 * size.x - size.x / 2.0f, u2 * size.y - size.y / 2.0f};
}

void RectangleSpawn::Write(ISerializer& serializer)
{
    serializer.WriteVec2("RectangleSize", &size);
}

void RectangleSpawn::Read(ISerializer& serializer)
{
    serializer.ReadVec2("RectangleSize", &size);
    size = {std::fabs(size.x), std::fabs(size.y)};
}

} // namespace Engine
