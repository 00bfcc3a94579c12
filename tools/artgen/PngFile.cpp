/*
 * Turns a canvas into PNG bytes in memory and, as a separate step, puts finished bytes on disk,
 * with failures in either reported as std::runtime_error.
 */
#include "PngFile.h"

#include <stb_image_write.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Artgen
{

namespace
{

// Callback for the encoder: context is the vector whose address EncodePng passes, and appending
// keeps the output whole however many pieces it arrives in.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), begin, begin + size);
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Canvas& canvas)
{
    const std::vector<std::uint8_t> rgba = canvas.ToRgba8();
    std::vector<std::uint8_t> png;
    // The encoder settings are process-wide globals: pin them so the bytes never depend on a default.
    stbi_write_png_compression_level = 9;
    // -1 forces no single filter, leaving the encoder to choose one for each row.
    stbi_write_force_png_filter = -1;
    // Rows are tightly packed at four bytes per pixel, so a 128-pixel-wide canvas has a stride of
    // 512.
    if (stbi_write_png_to_func(AppendBytes, &png, canvas.Width(), canvas.Height(), 4, rgba.data(),
                               canvas.Width() * 4) == 0)
    {
        throw std::runtime_error("PNG encoding failed");
    }
    return png;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
    {
        throw std::runtime_error("cannot create folder " + path.parent_path().string() + ": " +
                                 error.message());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the one check below catches a failed open, write or
    // flush.
    file.close();
    if (!file)
    {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace Artgen
