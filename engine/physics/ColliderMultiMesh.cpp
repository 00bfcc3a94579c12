/*
 * Builds convex polygons from vertex lists and rescales them when a ScaleRatioEvent arrives.
 * BuildShape repairs bad input instead of refusing it, while OnScaleRatio checks the scaled shape
 * first and leaves the fixture alone if it fails. Both write their result back to the entry, so
 * stored vertices follow the shape in use.
 */
#include "engine/physics/ColliderMultiMesh.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ScaleRatioEvent.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"
#include "engine/serialization/ISerializer.h"

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::ColliderMultiMesh, Engine::PhysicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::ColliderMultiMesh, Engine::Rigidbody);

ColliderMultiMesh::ColliderMultiMesh()
{
    // The destructor must unregister this same pair, or the handler would keep a pointer to a
    // deleted collider.
    EventHandler::Instance()->Register(this, &ColliderMultiMesh::OnScaleRatio);
}

ColliderMultiMesh::~ColliderMultiMesh()
{
    EventHandler::Instance()->Unregister(this, &ColliderMultiMesh::OnScaleRatio);
}

void ColliderMultiMesh::AddPolygon(const std::vector<Vec2>& vertices, const b2FixtureDef& material)
{
    Entry entry;
    entry.material = material;
    entry.vertices = vertices;
    AddEntry(std::move(entry));
}

void ColliderMultiMesh::DescribeEntry(PropertyVisitor& visitor, Entry& entry)
{
    visitor.Value(PropertyKey("Fixture_vertices").OnlyXml(), entry.vertices);
}

bool ColliderMultiMesh::BuildShape(Entry& entry, b2PolygonShape& polygon, b2CircleShape&,
                                   const b2Shape*& shape, std::string&)
{
    constexpr size_t Limit = b2_maxPolygonVertices;
    // The cut is permanent for the entry: of 10 vertices, the last two are dropped from the stored
    // list as well.
    if (entry.vertices.size() > Limit)
    {
        Console::Out() << "ColliderMultiMesh: polygon of " << entry.vertices.size() << " vertices: the first "
                       << Limit << " are used\n";
        entry.vertices.resize(Limit);
    }
    std::string problem;
    if (!ShapeCheck::MakePolygon(entry.vertices.data(), entry.vertices.size(), polygon, problem))
    {
        Console::Out() << "ColliderMultiMesh" << (owner ? " of " + owner->name : std::string()) << ": "
                       << problem << ": the fallback square is used\n";
        polygon.SetAsBox(1.0f, 1.0f);
        // These are the corners of the box set above, two units on a side, so the entry describes
        // the shape really used.
        entry.vertices = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    }
    shape = &polygon;
    return true;
}

void ColliderMultiMesh::OnScaleRatio(const ScaleRatioEvent& event)
{
    Rigidbody* target = FindRigidbody();
    World* world = PhysicsManager::WorldIfAny();
    for (Entry& entry : entries)
    {
        if (!entry.fixture || entry.fixture->GetType() != b2Shape::e_polygon)
            continue;
        // Scaling starts from the live shape, not the stored list. Ratios (2, 0.5) take vertex (1,
        // -1) to (2, -0.5).
        const auto* old = static_cast<const b2PolygonShape*>(entry.fixture->GetShape());
        std::vector<Vec2> scaled;
        for (int32 i = 0; i < old->m_count; ++i)
            scaled.push_back({old->m_vertices[i].x * event.ratioX, old->m_vertices[i].y * event.ratioY});
        b2PolygonShape check;
        std::string problem;
        // Checked while the old fixture still exists, so a ratio of 0, which flattens the polygon,
        // costs nothing.
        if (!ShapeCheck::MakePolygon(scaled.data(), scaled.size(), check, problem))
        {
            Console::Out() << "ColliderMultiMesh: scaling by (" << event.ratioX << ", " << event.ratioY
                           << ") gives a " << problem << ": polygon kept\n";
            continue;
        }
        // Must come before the fixture is destroyed, because the material is read from it with the
        // density divided back; Attach multiplies it again.
        entry.material = CurrentMaterial(entry);
        entry.vertices = scaled;
        if (world)
            world->DestroyFixture(entry.fixture);
        entry.fixture = nullptr;
        Attach(entry, target);
    }
}

} // namespace Engine
