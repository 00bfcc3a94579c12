/*
 * Turns box entries into Box2D polygons. AddBox packs its arguments into an entry for the base
 * class to keep and attach, BuildShape makes the polygon from it, and DescribeEntry exposes the
 * same three values to a property visitor.
 */
#include "engine/physics/ColliderBox.h"

#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/serialization/ISerializer.h"

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::ColliderBox, Engine::PhysicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::ColliderBox, Engine::Rigidbody);

void ColliderBox::AddBox(Vec2 boxOffset, Vec2 size, float rotation, const b2FixtureDef& material)
{
    Entry entry;
    entry.material = material;
    entry.offset = boxOffset;
    entry.size = size;
    entry.rotation = rotation;
    AddEntry(std::move(entry));
}

void ColliderBox::DescribeEntry(PropertyVisitor& visitor, Entry& entry)
{
    visitor.Value("Offset", entry.offset);
    visitor.Value("Rotation", entry.rotation);
    visitor.Value("Size", entry.size);
}

bool ColliderBox::BuildShape(Entry& entry, b2PolygonShape& polygon, b2CircleShape&, const b2Shape*& shape,
                             std::string& problem)
{
    // Each side is corrected separately and in the entry itself, so a size of (0, 3) is built as
    // (1, 3) and DescribeEntry then reports (1, 3) too.
    if (entry.size.x <= 0.0f)
        entry.size.x = 1.0f;
    if (entry.size.y <= 0.0f)
        entry.size.y = 1.0f;
    if (!ShapeCheck::MakeBox(offset + entry.offset, entry.size, entry.rotation, polygon, problem))
        return false;
    shape = &polygon;
    return true;
}

} // namespace Engine
