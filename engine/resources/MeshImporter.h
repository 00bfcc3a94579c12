#pragma once
#include "engine/resources/IResourceImporter.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace Engine
{

/// Reads a ".mesh" file (a float count, the floats each followed by one separator character, an index
/// count, the indices likewise) into a full-layout Mesh; never returns null (an unreadable file gives
/// an empty mesh). Counts larger than the file could hold are reduced to the values it does hold.
class MeshImporter : public IResourceImporter
{
    ENGINE_TYPE(Engine::MeshImporter, IResourceImporter)
  public:
    IResource* Import(const std::string& path) override;
    std::string GetResourceType() const override;

    /// Parses mesh text of `size` bytes. A count the text cannot hold is reduced (with a message naming
    /// `path`); values a malformed text fails to supply are 0 within a plausible count.
    static void Parse(std::istream& in, std::streamoff size, const std::string& path,
                      std::vector<float>& floats, std::vector<uint32_t>& indices);
};

} // namespace Engine
