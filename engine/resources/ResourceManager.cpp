/*
 * Keeps loaded resources in a shared cache and picks the importer for a path by its extension.
 * Importers arrive in two steps: static initialisers add maker functions to a list, then
 * Initialize calls the makers and fills the importer table. Load adds to the cache, which has one
 * table per resource type, while Find just reads it. Forget and RetainOnly drop cache entries, but
 * a resource that is still held by a shared pointer elsewhere lives until that pointer goes.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/core/Console.h"

#include <utility>

namespace Engine
{

namespace
{
using ImporterMaker = std::unique_ptr<IResourceImporter> (*)();
// The list is a function-local static so that it is built on first use: importers are declared
// during static initialisation, whose order across source files is not fixed.
std::vector<std::pair<const char*, ImporterMaker>>& DeclaredImporters()
{
    static std::vector<std::pair<const char*, ImporterMaker>> declared;
    return declared;
}
} // namespace

bool ResourceManager::DeclareImporter(const char* extension, ImporterMaker make)
{
    DeclaredImporters().emplace_back(extension, make);
    return true;
}

void ResourceManager::Initialize()
{
    for (const auto& [extension, make] : DeclaredImporters())
        RegisterImporter(extension, make());
    // Must follow the registration loop, or no importer would be found. The default list holds
    // weak pointers, so the cache entry is what keeps this viewport alive.
    if (auto viewport = Load("./data/Viewports/Main.viewport"))
        DefaultViewports.push_back(viewport);
}

void ResourceManager::Shutdown()
{
    importers.clear();
    for (auto& [type, table] : cache)
        table.clear();
    cache.clear();
}

void ResourceManager::RegisterImporter(const std::string& extension,
                                       std::unique_ptr<IResourceImporter> importer)
{
    importers[extension] = std::move(importer);
}

std::shared_ptr<IResource> ResourceManager::Load(const std::string& path)
{
    if (path.empty())
        return nullptr;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
    {
        Console::Out() << "Trying to load corrupted RESOURCE FILENAME (" << path << ").\n";
        return nullptr;
    }
    // "./data/rock.mesh" gives ".mesh", with the dot, as the importers are keyed; "./data/rock"
    // gives the whole path, since its last dot is the first character, and matches no importer.
    const auto importer = importers.find(path.substr(dot));
    if (importer == importers.end())
    {
        Console::Out() << "Failed to load the resource named " << path << '\n';
        return nullptr;
    }
    // The reference stays valid through nested loads, such as a program importing its stages,
    // because inserting into a std::map does not move its elements. A failed import leaves a null
    // entry here, so the next Load of the path tries again.
    auto& slot = cache[importer->second->GetResourceType()][path];
    if (slot)
        return slot;
    slot = std::shared_ptr<IResource>(importer->second->Import(path));
    if (slot)
        slot->name = path;
    return slot;
}

std::shared_ptr<IResource> ResourceManager::Find(const std::string& typeName, const std::string& path) const
{
    const auto table = cache.find(typeName);
    if (table == cache.end())
        return nullptr;
    const auto entry = table->second.find(path);
    return entry == table->second.end() ? nullptr : entry->second;
}

size_t ResourceManager::Forget(const std::string& path)
{
    if (IsDefaultResource(path))
        return 0;
    size_t dropped = 0;
    for (auto& [typeName, table] : cache)
        dropped += table.erase(path);
    return dropped;
}

bool ResourceManager::IsDefaultResource(const std::string& path) const
{
    // A default whose weak pointer has expired matches nothing. The comparison relies on the name,
    // which Load sets to the path it was given.
    for (const auto* list : {&DefaultMeshes, &DefaultTextures, &DefaultViewports, &DefaultPrograms})
        for (const auto& weak : *list)
            if (const auto resource = weak.lock(); resource && resource->name == path)
                return true;
    return false;
}

std::vector<std::string> ResourceManager::RetainOnly(const std::set<std::string>& keep)
{
    // Starts with every wanted path and strikes out those found alive. With keep {A, B} and a
    // cache of A and a non-default C, A stays, C is erased and B is returned.
    std::set<std::string> missing = keep;
    for (auto& [type, table] : cache)
        for (auto it = table.begin(); it != table.end();)
        {
            if (keep.count(it->first) && it->second)
            {
                missing.erase(it->first);
                ++it;
            }
            else if (!keep.count(it->first) && IsDefaultResource(it->first))
                ++it;
            else if (keep.count(it->first))
                ++it; // a failed import stays listed and is tried again below
            else
                it = table.erase(it);
        }
    return {missing.begin(), missing.end()};
}

std::set<std::string> ResourceManager::HeldNonDefaultPaths() const
{
    std::set<std::string> paths;
    for (const auto& [type, table] : cache)
        for (const auto& [path, resource] : table)
            if (resource && !IsDefaultResource(path))
                paths.insert(path);
    return paths;
}

} // namespace Engine
