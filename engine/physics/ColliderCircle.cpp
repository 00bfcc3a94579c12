/*
 * Turns circle entries into Box2D circles. AddCircle fills an entry and passes it to the base
 * class, and BuildShape later derives the circle from the entry and the collider's own offset.
 */
#include "engine/physics/ColliderCircle.h"

#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/serialization/ISerializer.h"

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::ColliderCircle, Engine::PhysicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::ColliderCircle, Engine::Rigidbody);

void ColliderCircle::AddCircle(Vec2 circleOffset, float radius, const b2FixtureDef& material)
{
    Entry entry;
    entry.material = material;
    entry.offset = circleOffset;
    entry.radius = radius;
    AddEntry(std::move(entry));
}

void ColliderCircle::DescribeEntry(PropertyVisitor& visitor, Entry& entry)
{
    visitor.Value("Offset", entry.offset);
    visitor.Value("Radius", entry.radius);
}

bool ColliderCircle::BuildShape(Entry& entry, b2PolygonShape&, b2CircleShape& circle, const b2Shape*& shape,
                                std::string& problem)
{
    if (entry.radius <= 0.0f)
        entry.radius = 1.0f;
    // The two offsets add up to the centre: (1, 2) on the collider and (3, 0) on the entry give
    // (4, 2).
    if (!ShapeCheck::MakeCircle(offset + entry.offset, entry.radius, circle, problem))
        return false;
    // This points into the caller's circle, so it is valid only while that object lives.
    shape = &circle;
    return true;
}

} // namespace Engine
