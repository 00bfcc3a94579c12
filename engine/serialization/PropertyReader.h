#pragma once
#include "engine/serialization/SerializerVisitor.h"

namespace Engine
{

/// Reads every key of a description from a serializer node into its member. A key the node does
/// not hold leaves the member as it is.
class PropertyReader final : public SerializerVisitor
{
  public:
    explicit PropertyReader(ISerializer& serializer) : SerializerVisitor(serializer) {}
    template <class T> static void Read(T& object, ISerializer& serializer)
    {
        PropertyReader reader(serializer);
        object.Describe(reader);
    }

    bool Enter(const char* key) override;
    void Leave() override;

  protected:
    void Visit(const PropertyKey& key, void* member, const IPropertyKind& kind) override;
};

} // namespace Engine
