/*
 * Turns an ".mp3" path into a new Track holding just that path, and reports Track's type name as
 * the resource type.
 */
#include "engine/audio/SoundImporter.h"

#include "engine/audio/Track.h"
#include "engine/resources/ResourceManager.h"

namespace Engine
{

ENGINE_REGISTER_IMPORTER(".mp3", Engine::SoundImporter);

IResource* SoundImporter::Import(const std::string& path)
{
    auto* track = new Track();
    track->fileName = path;
    return track;
}

std::string SoundImporter::GetResourceType() const
{
    return Track::typeRecord.name;
}

} // namespace Engine
