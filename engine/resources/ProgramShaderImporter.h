#pragma once
#include "engine/resources/IResourceImporter.h"

namespace Engine
{

/// Reads a ".program" file (the vertex stage path, then the fragment stage path, whitespace separated),
/// obtains both stages through the resource cache and links them. Null when a stage is missing.
class ProgramShaderImporter : public IResourceImporter
{
    ENGINE_TYPE(Engine::ProgramShaderImporter, IResourceImporter)
  public:
    IResource* Import(const std::string& path) override;
    std::string GetResourceType() const override;
};

} // namespace Engine
