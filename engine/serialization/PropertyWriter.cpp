#include "engine/serialization/PropertyWriter.h"

namespace Engine
{

PropertyWriter::PropertyWriter(ISerializer& serializer)
{
    nodes[0] = &serializer;
}

bool PropertyWriter::Enter(const char* key)
{
    if (depth + 1 >= nodes.size())
        return false;
    nodes[depth + 1] = nodes[depth]->CreateChild(key);
    ++depth;
    return true;
}

void PropertyWriter::Leave()
{
    if (depth == 0)
        return;
    --depth;
    nodes[depth]->CloseChild(nodes[depth + 1]);
}

void PropertyWriter::Visit(const PropertyKey& key, void* member, const IPropertyKind& kind)
{
    ISerializer& node = *nodes[depth];
    if (key.Has(PropertyKey::CopyOnly) || (key.Has(PropertyKey::XmlOnly) && !node.IsXML()))
        return;
    if (key.Has(PropertyKey::WrittenWhenSet) && kind.IsUnset(member))
        return;
    kind.Write(node, key.name, member);
}

} // namespace Engine
