#pragma once
#include "engine/physics/Collider.h"

namespace Engine
{

/// Rotated rectangles: each entry has an offset (added to the collider offset), a full size and a
/// rotation in radians (read and written as radians). A side that is not positive becomes 1.
class ColliderBox : public Collider
{
    ENGINE_TYPE(Engine::ColliderBox, Engine::Collider)
  public:
    /// Adds a box with the given material (density before the rigidbody's multiplication).
    void AddBox(Vec2 boxOffset, Vec2 size, float rotation, const b2FixtureDef& material);

  protected:
    std::string EntryName(size_t index) const override { return "Box_" + std::to_string(index); }
    const char* MaterialKey() const override { return "Fixture_def"; }
    void DescribeEntry(PropertyVisitor& visitor, Entry& entry) override;
    bool BuildShape(Entry& entry, b2PolygonShape& polygon, b2CircleShape& circle, const b2Shape*& shape,
                    std::string& problem) override;
};

} // namespace Engine
