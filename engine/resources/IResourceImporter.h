#pragma once
#include "engine/core/IBase.h"

#include <string>

namespace Engine
{

class IResource;

/// Makes resources of one kind from files.
class IResourceImporter : public IBase
{
    ENGINE_TYPE(Engine::IResourceImporter, IBase)
  public:
    /// A new resource owned by the caller, or null when the file cannot be made into one.
    virtual IResource* Import(const std::string& path) = 0;
    /// The type name of the resource class this importer makes.
    virtual std::string GetResourceType() const = 0;
};

} // namespace Engine
