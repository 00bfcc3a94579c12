/*
 * Folds the raw bits of each body's position and angle into one running 64-bit value and counts
 * the bodies.
 */
#include "engine/physics/PoseHash.h"

#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"

#include <box2d/box2d.h>

#include <cstring>

namespace Engine
{

namespace
{
void Mix(uint64_t& hash, float value)
{
    uint32_t bits = 0;
    // Bits are hashed, not values: 0.0 and -0.0 compare equal but give different hashes.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
    {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= 0x100000001b3ull;
    }
}
} // namespace

PoseHash PoseHash::Of(const b2World* world)
{
    PoseHash result;
    result.hash = 0xcbf29ce484222325ull;
    // No world gives the starting value with zero bodies, the same as an empty world.
    if (!world)
        return result;
    for (const b2Body* body = world->GetBodyList(); body; body = body->GetNext())
    {
        const b2Vec2& position = body->GetPosition();
        Mix(result.hash, position.x);
        Mix(result.hash, position.y);
        Mix(result.hash, body->GetAngle());
        ++result.bodies;
    }
    return result;
}

PoseHash PoseHash::OfPhysicsWorld()
{
    const World* world = PhysicsManager::WorldIfAny();
    return Of(world ? world->GetB2World() : nullptr);
}

} // namespace Engine
