/*
 * Turns the segments of a drawn stroke into render vertices and collision polygons, and creates a
 * stroke's Box2D body. Both quad builders take their corners from SegmentQuad::Corners and give up
 * when it refuses a segment, so picture and collider share the same band. MakeBody reads the sleep
 * setting, one flag shared by the whole process, at the moment it creates a body.
 */
#include "game/drawing/StrokeGeometry.h"

#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SegmentQuad.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"

#include <box2d/box2d.h>

#include <string>

namespace Game
{

namespace StrokeGeometry
{

bool AppendQuad(std::vector<float>& positions, std::vector<Engine::Vec2>& uvs, std::vector<uint32_t>& indices,
                Engine::Vec2 a, Engine::Vec2 b, float halfWidth, float u0, float u1, Engine::Vec2 origin)
{
    Engine::Vec2 corners[4];
    if (!Engine::SegmentQuad::Corners(a, b, halfWidth, origin, corners))
        return false;
    // Two floats make one vertex, so 8 floats already stored give base 4 and the new triangles 4 5
    // 6 and 4 6 7. It must be read before the corners are pushed.
    const uint32_t base = static_cast<uint32_t>(positions.size() / 2);
    for (const Engine::Vec2& corner : corners)
    {
        positions.push_back(corner.x);
        positions.push_back(corner.y);
    }
    uvs.push_back({u0, 0.0f});
    uvs.push_back({u0, 1.0f});
    uvs.push_back({u1, 1.0f});
    uvs.push_back({u1, 0.0f});
    for (const uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    return true;
}

bool PhysicalQuad(Engine::Vec2 a, Engine::Vec2 b, float halfWidth, Engine::Vec2 origin,
                  std::vector<Engine::Vec2>& vertices)
{
    Engine::Vec2 corners[4];
    if (!Engine::SegmentQuad::Corners(a, b, halfWidth, origin, corners))
        return false;
    // Listed a + hn, a - hn, b + hn, b - hn: the order the stroke's collider keeps them in.
    vertices = {corners[0], corners[1], corners[3], corners[2]};
    // The polygon is a trial that is thrown away; only MakePolygon's verdict counts. When it
    // refuses, `vertices` has already been overwritten.
    b2PolygonShape polygon;
    std::string problem;
    return Engine::ShapeCheck::MakePolygon(vertices.data(), vertices.size(), polygon, problem);
}

b2FixtureDef StrokeMaterial()
{
    b2FixtureDef material;
    material.friction = 0.2f;
    material.density = 1.0f;
    material.restitution = 0.0f;
    material.isSensor = false;
    return material;
}

namespace
{
bool& SleepSetting()
{
    static bool restingStrokesSleep = false;
    return restingStrokesSleep;
}
} // namespace

bool RestingStrokesSleep()
{
    return SleepSetting();
}

void SetRestingStrokesSleep(bool on)
{
    SleepSetting() = on;
}

bool MakeBody(Engine::GameObject* object, Engine::Rigidbody* rigidbody, Engine::Vec2 origin)
{
    Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (!world || !rigidbody || !Engine::ShapeCheck::IsUsable(origin))
        return false;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(origin.x, origin.y);
    def.angle = 0.0f;
    // Copied into the body here, so a later SetRestingStrokesSleep leaves existing strokes as they
    // are.
    def.allowSleep = RestingStrokesSleep();
    rigidbody->body = world->CreateBody(def, rigidbody);
    if (!rigidbody->body)
        return false;
    Engine::PhysicsLink::SetBodyObject(rigidbody->body, object);
    return true;
}

} // namespace StrokeGeometry

} // namespace Game
