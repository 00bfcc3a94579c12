/*
 * Writes members into a serializer tree, making a child node for each group entered.
 */
#include "engine/serialization/PropertyWriter.h"

namespace Engine
{

bool PropertyWriter::Enter(const char* key)
{
    if (!HasRoom())
        return false;
    Push(Node().CreateChild(key));
    return true;
}

void PropertyWriter::Leave()
{
    // After Pop, Node() is the parent again, the node that created the child.
    if (ISerializer* child = Pop())
        Node().CloseChild(child);
}

void PropertyWriter::Visit(const PropertyKey& key, void* member, const IPropertyKind& kind)
{
    if (!InFile(key))
        return;
    if (key.Has(PropertyKey::WrittenWhenSet) && kind.IsUnset(member))
        return;
    kind.Write(Node(), key.name, member);
}

} // namespace Engine
