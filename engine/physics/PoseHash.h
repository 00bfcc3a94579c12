#pragma once
#include <cstdint>

class b2World;

namespace Engine
{

/// A fingerprint of every body's pose (position and angle, bit for bit, in the world's body order):
/// two runs that simulated the same thing end with the same hash. Replays print it when they end.
struct PoseHash
{
    uint64_t hash = 0;
    uint32_t bodies = 0;

    static PoseHash Of(const b2World* world);
    /// The physics manager's world, or the hash of no bodies when there is none.
    static PoseHash OfPhysicsWorld();
};

} // namespace Engine
