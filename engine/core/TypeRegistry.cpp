/*
 * Holds the name lookup behind a function, so it exists before its first use.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/TypeRecord.h"

namespace Engine
{

namespace
{
std::map<std::string, const TypeRecord*>& Map()
{
    // Built on first call: static records in other source files may register before this file's
    // own statics are constructed.
    static std::map<std::string, const TypeRecord*> map;
    return map;
}
} // namespace

void TypeRegistry::Add(const TypeRecord* record)
{
    Map()[record->name] = record;
}

const TypeRecord* TypeRegistry::Find(const std::string& name)
{
    const auto& map = Map();
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

const std::map<std::string, const TypeRecord*>& TypeRegistry::All()
{
    return Map();
}

} // namespace Engine
