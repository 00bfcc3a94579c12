#pragma once
#include "engine/resources/IResourceImporter.h"

namespace Engine
{

/// Makes a Track for an ".mp3" path. The file is not read here: the audio manager makes the sound
/// when an emitter first needs it, so importing never fails.
class SoundImporter : public IResourceImporter
{
    ENGINE_TYPE(Engine::SoundImporter, IResourceImporter)
  public:
    IResource* Import(const std::string& path) override;
    std::string GetResourceType() const override;
};

} // namespace Engine
