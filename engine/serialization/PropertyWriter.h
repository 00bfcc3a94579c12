#pragma once
#include "engine/serialization/SerializerVisitor.h"

namespace Engine
{

/// Writes every key of a description, in its order, into a serializer node.
class PropertyWriter final : public SerializerVisitor
{
  public:
    explicit PropertyWriter(ISerializer& serializer) : SerializerVisitor(serializer) {}
    template <class T> static void Write(T& object, ISerializer& serializer)
    {
        PropertyWriter writer(serializer);
        object.Describe(writer);
    }

    bool Enter(const char* key) override;
    void Leave() override;

  protected:
    void Visit(const PropertyKey& key, void* member, const IPropertyKind& kind) override;
};

} // namespace Engine
