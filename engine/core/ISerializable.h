#pragma once

namespace Engine
{

class ISerializer;

/// An object that reads and writes itself through a serializer.
class ISerializable
{
  public:
    virtual ~ISerializable() = default;
    virtual void Deserialize(ISerializer& serializer) = 0;
    virtual void Serialize(ISerializer& serializer) = 0;
};

} // namespace Engine
