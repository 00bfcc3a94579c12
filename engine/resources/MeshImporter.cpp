/*
 * Turns the text of a mesh file into vertex floats and triangle indices and hands them to a Mesh.
 * Import reads the whole file into memory first, so Parse knows how long the text is and can bound
 * each declared count before storage is allocated for it. Parse works through one stream in file
 * order, and the stream's state carries a failure forward: once the floats break off, the indices
 * are not read.
 */
#include "engine/resources/MeshImporter.h"
#include "engine/core/RegularFile.h"

#include "engine/core/Console.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ResourceManager.h"

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

namespace Engine
{

ENGINE_REGISTER_IMPORTER(".mesh", Engine::MeshImporter);

namespace
{
/// The fewest characters one value takes in the file: a digit and its separator.
constexpr std::streamoff MinCharsPerValue = 2;

/// Reads a count and bounds it by what the rest of the text can hold; false when no count is there.
bool ReadCount(std::istream& in, std::streamoff size, const std::string& path, const char* what,
               uint32_t& count, bool& exceeds)
{
    // Read as signed because extracting "-5" into an unsigned type would wrap to a huge count and
    // hide the sign.
    int64_t signedCount = 0;
    if (!(in >> signedCount))
        return false;
    if (signedCount < 0)
    {
        Console::Out() << "Mesh file " << path << " declares a negative number of " << what
                       << ": none are read\n";
        count = 0;
        exceeds = true;
        return true;
    }
    const auto declared = static_cast<uint64_t>(signedCount);
    // When the count is the last thing in the text, tellg gives -1 and size stands in, leaving
    // room for (0 + 1) / 2 = 0 values.
    const std::streamoff at = in.tellg() < 0 ? size : static_cast<std::streamoff>(in.tellg());
    // The last index may go without a separator: one more character's worth of room.
    const uint64_t room =
        static_cast<uint64_t>(std::max<std::streamoff>(size - at + 1, 0) / MinCharsPerValue);
    // With a size of 20 and the count ending at position 2, room is (20 - 2 + 1) / 2 = 9, so a
    // declared 12 sets exceeds and count becomes 9.
    exceeds = declared > room || declared > std::numeric_limits<uint32_t>::max();
    count = static_cast<uint32_t>(std::min<uint64_t>(declared, room));
    if (exceeds)
        Console::Out() << "Mesh file " << path << " declares " << declared << ' ' << what
                       << " but can hold at most " << room << ": only the values it holds are used\n";
    return true;
}

// The vector starts as zeros and is filled until the text breaks off: a count of 5 with 3 readable
// values gives those 3 and two zeros, or just the 3 when exceeds is set.
template <class T>
void ReadValues(std::istream& in, uint32_t count, bool exceeds, bool lastSeparatorOptional,
                std::vector<T>& values)
{
    values.assign(count, T{});
    uint32_t read = 0;
    for (; read < count; ++read)
    {
        T value{};
        if (!(in >> value))
            break;
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(value))
            {
                // Setting the fail bit treats a non-finite value like unreadable text, so Parse
                // stops before the index count.
                in.setstate(std::ios::failbit);
                break;
            }
        values[read] = value;
        char separator = 0;
        if (!(in >> separator))
        {
            // The last index may end the text. The failed separator read set the fail bit although
            // every value arrived, so only the end-of-file bit is kept.
            if (lastSeparatorOptional && read + 1 == count && in.eof())
                in.clear(std::ios::eofbit);
            // The value was stored before its separator went missing, so it still counts towards
            // what the resize keeps.
            ++read;
            break;
        }
    }
    // An implausible count was never meant: keep only what the file supplied.
    if (exceeds)
        values.resize(read);
}
} // namespace

void MeshImporter::Parse(std::istream& in, std::streamoff size, const std::string& path,
                         std::vector<float>& floats, std::vector<uint32_t>& indices)
{
    floats.clear();
    indices.clear();
    uint32_t count = 0;
    bool exceeds = false;
    if (!ReadCount(in, size, path, "floats", count, exceeds))
        return;
    ReadValues(in, count, exceeds, false, floats);
    if (!in)
        return;
    if (!ReadCount(in, size, path, "indices", count, exceeds))
        return;
    ReadValues(in, count, exceeds, true, indices);
}

IResource* MeshImporter::Import(const std::string& path)
{
    // Held by unique_ptr until release, so an exception during parsing frees the mesh;
    // ResourceManager::Load then takes over the raw pointer.
    auto mesh = std::make_unique<Mesh>();
    mesh->name = path;
    std::string text;
    if (!RegularFile::Read(path, text))
    {
        Console::Out() << "Mesh not loaded, couldn't open file: " << path << '\n';
        mesh->fileOpened = false;
        return mesh.release();
    }
    const std::streamoff size = static_cast<std::streamoff>(text.size());
    std::istringstream file(text);
    std::vector<float> floats;
    std::vector<uint32_t> indices;
    Parse(file, size, path, floats, indices);
    const size_t before = indices.size();
    mesh->CreateFromFileData(floats, indices);
    if (mesh->indexCount < before)
        Console::Out() << "Mesh file " << path << ": " << before - mesh->indexCount
                       << " indices name vertices it does not have: their triangles are dropped\n";
    return mesh.release();
}

std::string MeshImporter::GetResourceType() const
{
    return Mesh::typeRecord.name;
}

} // namespace Engine
