#pragma once
#include <box2d/box2d.h>

namespace Bench
{

/// A body of one box `2 hx` x `2 hy` centred at `at` in a bare Box2D world, its fixture made from
/// `fixture` (whose shape this sets); the raw side of the physics benchmarks.
inline b2Body* AddRawBox(b2World& world, b2FixtureDef& fixture, b2Vec2 at, float hx, float hy, b2BodyType type)
{
    b2BodyDef def;
    def.type = type;
    def.position = at;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy);
    fixture.shape = &shape;
    body->CreateFixture(&fixture);
    fixture.shape = nullptr;
    return body;
}

} // namespace Bench
