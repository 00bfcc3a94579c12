#pragma once
#include "engine/resources/IResourceImporter.h"

namespace Engine
{

/// Makes a Texture from a ".png" or ".jpg" file; never returns null (a bad file gives a fallback texture).
class TextureImporter : public IResourceImporter
{
    ENGINE_TYPE(Engine::TextureImporter, IResourceImporter)
  public:
    IResource* Import(const std::string& path) override;
    std::string GetResourceType() const override;
};

} // namespace Engine
