/*
 * Keeps the entries in a function-local static, which is constructed on first use and so is ready
 * whichever source file's static initialiser adds to it first.
 */
#include "engine/objects/CreatorTable.h"

namespace Engine
{

namespace
{
std::vector<CreatorTable::Entry>& Table()
{
    static std::vector<CreatorTable::Entry> table;
    return table;
}
} // namespace

bool CreatorTable::Add(const TypeRecord* type, const TypeRecord* system,
                       std::unique_ptr<IObjectCreator> (*make)())
{
    Table().push_back({type, system, make});
    return true;
}

const std::vector<CreatorTable::Entry>& CreatorTable::Entries()
{
    return Table();
}

} // namespace Engine
