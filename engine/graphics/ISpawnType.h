#pragma once
#include "engine/core/Vec2.h"

#include <string>

namespace Engine
{

class ISerializer;

/// The shape new particles appear in: Spawn adds a random displacement within the shape to a new
/// particle's position. Each shape reads and writes its own size keys.
class ISpawnType
{
  public:
    virtual ~ISpawnType() = default;
    virtual void Spawn(Vec2& position) = 0;
    virtual void Write(ISerializer& serializer) = 0;
    virtual void Read(ISerializer& serializer) = 0;
    virtual std::string GetName() const = 0;
};

} // namespace Engine
