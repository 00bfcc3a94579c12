#pragma once
#include "engine/physics/Collider.h"

namespace Engine
{

/// Circles: each entry has an offset (added to the collider offset) and a radius; a radius that is
/// not positive becomes 1.
class ColliderCircle : public Collider
{
    ENGINE_TYPE(Engine::ColliderCircle, Engine::Collider)
  public:
    void AddCircle(Vec2 circleOffset, float radius, const b2FixtureDef& material);

  protected:
    std::string EntryName(size_t index) const override { return "Circle_" + std::to_string(index); }
    void DescribeEntry(PropertyVisitor& visitor, Entry& entry) override;
    bool BuildShape(Entry& entry, b2PolygonShape& polygon, b2CircleShape& circle, const b2Shape*& shape,
                    std::string& problem) override;
};

} // namespace Engine
