#pragma once
#include "engine/serialization/PropertyVisitor.h"

#include <array>

namespace Engine
{

/// A visitor that walks a tree of serializer nodes beside the description it visits: a group it
/// enters is one node further down (at most eight deep), and leaving it comes back up. The reader
/// and the writer of files share this walk and which keys a file holds at all.
class SerializerVisitor : public PropertyVisitor
{
  protected:
    explicit SerializerVisitor(ISerializer& serializer) { nodes[0] = &serializer; }

    /// The node the keys visited now belong to.
    ISerializer& Node() const { return *nodes[depth]; }
    /// Whether the node holds the key at all: copies-only state is in no file, and XML-only keys
    /// are in XML files only.
    bool InFile(const PropertyKey& key) const
    {
        return !key.Has(PropertyKey::CopyOnly) && (!key.Has(PropertyKey::XmlOnly) || Node().IsXML());
    }
    /// Whether one more level fits below the current node.
    bool HasRoom() const { return depth + 1 < nodes.size(); }
    /// Goes one level down into `child` (HasRoom must hold).
    void Push(ISerializer* child) { nodes[++depth] = child; }
    /// Comes one level up and gives the node left; null, staying, at the top.
    ISerializer* Pop() { return depth == 0 ? nullptr : nodes[depth--]; }

  private:
    std::array<ISerializer*, 8> nodes{};
    size_t depth = 0;
};

} // namespace Engine
