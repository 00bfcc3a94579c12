#pragma once
#include "engine/serialization/PropertyVisitor.h"

#include <array>

namespace Engine
{

/// Writes every key of a description, in its order, into a serializer node.
class PropertyWriter final : public PropertyVisitor
{
  public:
    explicit PropertyWriter(ISerializer& serializer);
    template <class T> static void Write(T& object, ISerializer& serializer)
    {
        PropertyWriter writer(serializer);
        object.Describe(writer);
    }

    bool Enter(const char* key) override;
    void Leave() override;

  protected:
    void Visit(const PropertyKey& key, void* member, const IPropertyKind& kind) override;

  private:
    std::array<ISerializer*, 8> nodes{};
    size_t depth = 0;
};

} // namespace Engine
