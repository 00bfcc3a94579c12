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
class ResourceReference
{
public:
    template <class T> static std::shared_ptr<T> Resolve(const std::string& path)
    {
        ResourceManager* resources = ResourceManager::Instance();
        if (auto cached = resources->GetResource<T>(path))
            return cached;
        if (auto loaded = std::dynamic_pointer_cast<T>(resources->Load(path)))
            return loaded;
        return Default<T>();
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
