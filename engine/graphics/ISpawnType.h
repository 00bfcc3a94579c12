#pragma once
#include "engine/core/Vec2.h"
#include "engine/serialization/PropertyVisitor.h"

#include <string>

namespace Engine
{

/// The shape new particles appear in: Spawn adds a random displacement within the shape to a new
/// particle's position. Each shape describes its own size keys.
class ISpawnType
{
  public:
    virtual ~ISpawnType() = default;
    virtual void Spawn(Vec2& position) = 0;
    virtual void Describe(PropertyVisitor& visitor) = 0;
    virtual std::string GetName() const = 0;
};

} // namespace Engine
