/*
 * Fills members from a serializer tree, descending into a child node for each group found.
 */
#include "engine/serialization/PropertyReader.h"

namespace Engine
{

bool PropertyReader::Enter(const char* key)
{
    // No Push happens when this yields null, so a Leave would pop the wrong node.
    ISerializer* child = HasRoom() ? Node().GetChild(key) : nullptr;
    if (!child)
        return false;
    Push(child);
    return true;
}

void PropertyReader::Leave()
{
    Pop();
}

void PropertyReader::Visit(const PropertyKey& key, void* member, const IPropertyKind& kind)
{
    if (!InFile(key))
        return;
    if (key.olderName)
        kind.Read(Node(), key.olderName, member);
    kind.Read(Node(), key.name, member);
}

} // namespace Engine
