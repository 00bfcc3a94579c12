/*
 * Links a class's record to its base and registers it on construction, so ancestry tests are plain
 * pointer walks.
 */
#include "engine/core/TypeRecord.h"

#include "engine/core/TypeRegistry.h"

namespace Engine
{

TypeRecord::TypeRecord(const char* name, const TypeRecord* base) : name(name), base(base)
{
    TypeRegistry::Add(this);
}

bool TypeRecord::DerivesFrom(const TypeRecord* other) const
{
    for (const TypeRecord* t = this; t; t = t->base)
        if (t == other)
            return true;
    return false;
}

} // namespace Engine
