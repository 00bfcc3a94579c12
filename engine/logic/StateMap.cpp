/*
 * Picks the creator table's entries that name this system, registers their creators and lists
 * their type names; the list is cleared first, so a repeated Initialize adds no duplicates.
 */
#include "engine/logic/StateMap.h"

#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"

namespace Engine
{

void StateMap::Initialize()
{
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
    stateTypeNames.clear();
    for (const auto& entry : CreatorTable::Entries())
        if (entry.system == &typeRecord)
            stateTypeNames.push_back(entry.type->name);
}

void StateMap::Shutdown()
{
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
    stateTypeNames.clear();
}

} // namespace Engine
