#pragma once
#include "engine/resources/Mesh.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Shader.h"
#include "engine/resources/Texture.h"
#include "engine/resources/Viewport.h"

#include <memory>
#include <string>

namespace Engine
{

/// How components turn a resource path into a resource: the cache, then a load, then the first
/// default resource of that kind (textures, meshes, programs and viewports; a shader stage has none).
/// A texture, mesh or viewport whose file could not be read stays cached as its importer made it,
/// but a reference to it takes the default, as a reference to a file that yields nothing does.
class ResourceReference
{
  public:
    template <class T> static std::shared_ptr<T> Resolve(const std::string& path)
    {
        ResourceManager* resources = ResourceManager::Instance();
        std::shared_ptr<T> found = resources->GetResource<T>(path);
        if (!found)
            found = std::dynamic_pointer_cast<T>(resources->Load(path));
        if (found && Usable(*found))
            return found;
        if (auto fallback = Default<T>())
            return fallback;
        return found;
    }

    /// The first live default of that kind, or null.
    template <class T> static std::shared_ptr<T> Default(size_t position = 0)
    {
        const auto* list = DefaultList<T>();
        if (!list || position >= list->size())
            return nullptr;
        return std::dynamic_pointer_cast<T>((*list)[position].lock());
    }

    /// A resource already in the cache, never loaded.
    template <class T> static std::shared_ptr<T> Cached(const std::string& path)
    {
        return ResourceManager::Instance()->GetResource<T>(path);
    }

    /// A cached resource, else loaded (no default).
    template <class T> static std::shared_ptr<T> CachedOrLoaded(const std::string& path)
    {
        if (auto cached = Cached<T>(path))
            return cached;
        return std::dynamic_pointer_cast<T>(ResourceManager::Instance()->Load(path));
    }

  private:
    template <class T> static bool Usable(const T& resource)
    {
        if constexpr (requires { resource.IsUsable(); })
            return resource.IsUsable();
        else
            return true;
    }

    template <class T> static const std::vector<std::weak_ptr<IResource>>* DefaultList()
    {
        ResourceManager* resources = ResourceManager::Instance();
        if constexpr (std::is_same_v<T, Texture>)
            return &resources->DefaultTextures;
        else if constexpr (std::is_same_v<T, Mesh>)
            return &resources->DefaultMeshes;
        else if constexpr (std::is_same_v<T, ProgramShader>)
            return &resources->DefaultPrograms;
        else if constexpr (std::is_same_v<T, Viewport>)
            return &resources->DefaultViewports;
        else
            return nullptr;
    }
};

} // namespace Engine
