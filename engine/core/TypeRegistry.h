#pragma once
#include <map>
#include <string>

namespace Engine
{

class TypeRecord;

/// The process-wide map from type name to type record, filled while static records are constructed.
/// Scene reading turns element names into types through it.
class TypeRegistry
{
  public:
    static void Add(const TypeRecord* record);
    /// The record with exactly this name, or null.
    static const TypeRecord* Find(const std::string& name);
    static const std::map<std::string, const TypeRecord*>& All();
};

} // namespace Engine
