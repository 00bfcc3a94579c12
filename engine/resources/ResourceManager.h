#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"
#include "engine/resources/IResource.h"
#include "engine/resources/IResourceImporter.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{

/// Turns "./data/..." paths into shared resources: an importer chosen by extension, a cache keyed by
/// resource type name and exact path, and default resources that stay loaded and stand in for
/// missing ones (the first entry of each default list).
class ResourceManager : public ISystem, public ISingleton<ResourceManager>
{
    ENGINE_TYPE(Engine::ResourceManager, ISystem)
  public:
    using Cache = std::map<std::string, std::map<std::string, std::shared_ptr<IResource>>>;

    void Initialize() override;
    void Shutdown() override;

    void RegisterImporter(const std::string& extension, std::unique_ptr<IResourceImporter> importer);
    /// Static-initialisation intake of the importers that Initialize registers (ENGINE_REGISTER_IMPORTER).
    static bool DeclareImporter(const char* extension, std::unique_ptr<IResourceImporter> (*make)());
    /// The cached resource, or a fresh import (cached even when it failed); null on failure.
    std::shared_ptr<IResource> Load(const std::string& path);
    /// Looks only in the cache table of T; never loads.
    template <class T> std::shared_ptr<T> GetResource(const std::string& path) const
    {
        return std::dynamic_pointer_cast<T>(Find(T::typeRecord.name, path));
    }
    std::shared_ptr<IResource> Find(const std::string& typeName, const std::string& path) const;
    bool IsDefaultResource(const std::string& path) const;
    /// Keeps what `keep` lists and every default resource, drops the rest, and returns the paths of
    /// `keep` that are not cached yet (in path order) for the caller to load.
    std::vector<std::string> RetainOnly(const std::set<std::string>& keep);
    /// Drops every cached resource loaded from `path` (not the defaults), so that the next load reads
    /// the file again; returns how many went.
    size_t Forget(const std::string& path);
    /// Paths of every cached, non-default resource.
    std::set<std::string> HeldNonDefaultPaths() const;

    std::vector<std::weak_ptr<IResource>> DefaultMeshes;
    std::vector<std::weak_ptr<IResource>> DefaultTextures;
    std::vector<std::weak_ptr<IResource>> DefaultViewports;
    std::vector<std::weak_ptr<IResource>> DefaultPrograms;
    std::map<std::string, std::unique_ptr<IResourceImporter>> importers;
    Cache cache;
};

} // namespace Engine

#define ENGINE_IMPORTER_CONCAT2(a, b) a##b
#define ENGINE_IMPORTER_CONCAT(a, b) ENGINE_IMPORTER_CONCAT2(a, b)
/// Registers `Importer` for files ending in `extension` (leading dot included).
#define ENGINE_REGISTER_IMPORTER(extension, Importer)                                                        \
    static const bool ENGINE_IMPORTER_CONCAT(importerDeclared_, __LINE__) =                                  \
        ::Engine::ResourceManager::DeclareImporter(extension,                                                \
                                                   []() -> std::unique_ptr<::Engine::IResourceImporter>      \
                                                   { return std::make_unique<Importer>(); })
