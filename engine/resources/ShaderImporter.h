#pragma once
#include "engine/resources/IResourceImporter.h"

namespace Engine
{

/// Compiles a ".vertex" or ".fragment" file into a Shader; null for another extension or an unreadable file.
class ShaderImporter : public IResourceImporter
{
    ENGINE_TYPE(Engine::ShaderImporter, IResourceImporter)
  public:
    IResource* Import(const std::string& path) override;
    std::string GetResourceType() const override;
};

} // namespace Engine
