#include "engine/serialization/PropertyReader.h"

namespace Engine
{

PropertyReader::PropertyReader(ISerializer& serializer)
{
    nodes[0] = &serializer;
}

bool PropertyReader::Enter(const char* key)
{
    ISerializer* child = depth + 1 < nodes.size() ? nodes[depth]->GetChild(key) : nullptr;
    if (!child)
        return false;
    nodes[++depth] = child;
    return true;
}

void PropertyReader::Leave()
{
    if (depth > 0)
        --depth;
}

void PropertyReader::Visit(const PropertyKey& key, void* member, const IPropertyKind& kind)
{
    ISerializer& node = *nodes[depth];
    if (key.Has(PropertyKey::CopyOnly) || (key.Has(PropertyKey::XmlOnly) && !node.IsXML()))
        return;
    if (key.olderName)
        kind.Read(node, key.olderName, member);
    kind.Read(node, key.name, member);
}

} // namespace Engine
