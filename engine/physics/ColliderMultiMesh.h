#pragma once
#include "engine/physics/Collider.h"

namespace Engine
{

class ScaleRatioEvent;

/// Convex polygons from body-local vertex lists ("Fixture_vertices", read only by the XML
/// serializer). An entry with more than 8 vertices uses the first 8; one with fewer than 3, or
/// whose vertices repeat or are collinear, becomes Box2D's fallback square of half-size 1.
/// The collider offset does not apply to the vertices.
class ColliderMultiMesh : public Collider
{
    ENGINE_TYPE(Engine::ColliderMultiMesh, Engine::Collider)
  public:
    ColliderMultiMesh();
    ~ColliderMultiMesh() override;

    void AddPolygon(const std::vector<Vec2>& vertices, const b2FixtureDef& material);
    void RebuildFixtures() override {}
    /// Scales every polygon component-wise; a polygon the scale would break keeps its old shape.
    void OnScaleRatio(const ScaleRatioEvent& event);

  protected:
    std::string EntryName(size_t index) const override { return "Fixture_" + std::to_string(index); }
    void DescribeEntry(PropertyVisitor& visitor, Entry& entry) override;
    bool BuildShape(Entry& entry, b2PolygonShape& polygon, b2CircleShape& circle, const b2Shape*& shape,
                    std::string& problem) override;
};

} // namespace Engine
