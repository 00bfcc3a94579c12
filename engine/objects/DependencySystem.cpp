/*
 * Gathers the requirements in two stages and answers questions about them. Declare appends pairs
 * of record pointers to a plain list during static initialisation, and the constructor later
 * copies them into the map through RegisterDependency. GameObject::CanAdd then calls
 * CheckDependencies before a component goes on.
 */
#include "engine/objects/DependencySystem.h"

#include "engine/core/Console.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"

#include <algorithm>
#include <utility>

namespace Engine
{

namespace
{
std::vector<std::pair<const TypeRecord*, const TypeRecord*>>& Declared()
{
    static std::vector<std::pair<const TypeRecord*, const TypeRecord*>> declared;
    return declared;
}
} // namespace

bool DependencySystem::ByName::operator()(const TypeRecord* a, const TypeRecord* b) const
{
    // Reads the names, so the map can only be filled once the type records are constructed;
    // Declare therefore stores bare pointers.
    return a->name < b->name;
}

DependencySystem::DependencySystem()
{
    for (const auto& [type, required] : Declared())
        RegisterDependency(type, required);
}

bool DependencySystem::Declare(const TypeRecord* type, const TypeRecord* required)
{
    Declared().emplace_back(type, required);
    return true;
}

void DependencySystem::Shutdown()
{
    dependencies.clear();
}

void DependencySystem::RegisterDependency(const TypeRecord* type, const TypeRecord* required)
{
    auto& list = dependencies[type];
    if (std::find(list.begin(), list.end(), required) != list.end())
        return;
    list.push_back(required);
    // Sorted by address, so the order can differ between runs. The check needs every entry and
    // does not depend on it.
    std::sort(list.begin(), list.end());
}

const std::vector<const TypeRecord*>* DependencySystem::Requirements(const TypeRecord* type) const
{
    const auto it = dependencies.find(type);
    return it == dependencies.end() ? nullptr : &it->second;
}

bool DependencySystem::CheckDependencies(const GameObject* object, const TypeRecord* type) const
{
    // A type with an entry of its own is judged by that entry alone.
    if (const auto* required = Requirements(type))
    {
        for (const TypeRecord* r : *required)
            if (!object->GetComponentByType(r))
                return false;
        return true;
    }
    if (type->base && type->base != &Component::typeRecord)
        CheckDependencies(object, type->base);
    Console::Out() << "Type " << type->name << " has no dependencies.\n";
    return true;
}

} // namespace Engine
