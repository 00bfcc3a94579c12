#pragma once

#include "Canvas.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Artgen
{

// PNG bytes of an RGBA canvas; the same canvas always gives the same bytes.
std::vector<std::uint8_t> EncodePng(const Canvas& canvas);
// Writes the bytes to path, creating missing folders; throws std::runtime_error naming the file on failure.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace Artgen
