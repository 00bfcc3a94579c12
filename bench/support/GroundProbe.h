#pragma once
#include <box2d/box2d.h>

namespace Bench
{

/// The box around every solid fixture of the world's static bodies: the level's extent.
inline b2AABB StaticExtent(const b2World& world)
{
    b2AABB extent{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_staticBody)
            for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
                if (!fixture->IsSensor())
                    extent.Combine(fixture->GetAABB(0));
    return extent;
}

/// The closest point of solid static ground straight below a ray's start, if any.
class GroundBelow : public b2RayCastCallback
{
  public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override
    {
        if (fixture->IsSensor() || fixture->GetBody()->GetType() != b2_staticBody)
            return -1.0f;
        hit = true;
        ground = point;
        return fraction;
    }
    bool hit = false;
    b2Vec2 ground{0.0f, 0.0f};
};

/// Solid static ground under `x` across the whole `extent`; over a gap, up to 20 tries each half a
/// metre further on. `x` is left where the ground was found (or after the last try).
inline GroundBelow FindGround(b2World& world, const b2AABB& extent, float& x)
{
    GroundBelow below;
    for (int tries = 0; tries < 20; ++tries, x += 0.5f)
    {
        world.RayCast(&below, {x, extent.upperBound.y + 1.0f}, {x, extent.lowerBound.y - 1.0f});
        if (below.hit)
            break;
    }
    return below;
}

} // namespace Bench
