/*
 * Hands ".png" and ".jpg" paths to the Texture constructor, which deals with bad files itself, and
 * gives the caller ownership of the result.
 */
#include "engine/resources/TextureImporter.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/Texture.h"

namespace Engine
{

ENGINE_REGISTER_IMPORTER(".png", Engine::TextureImporter);
ENGINE_REGISTER_IMPORTER(".jpg", Engine::TextureImporter);

IResource* TextureImporter::Import(const std::string& path)
{
    return new Texture(path);
}

std::string TextureImporter::GetResourceType() const
{
    return Texture::typeRecord.name;
}

} // namespace Engine
