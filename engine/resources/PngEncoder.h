#pragma once
#include <string>

namespace Engine
{

/// Encodes 8-bit RGBA pixels as a PNG file's bytes.
class PngEncoder
{
  public:
    /// Rows from the top down, or from the bottom up as OpenGL reads them back. Empty on failure
    /// (no pixels, or fewer bytes than width x height x 4).
    static std::string Encode(const unsigned char* rgba, size_t bytes, int width, int height, bool bottomUp);
};

} // namespace Engine
