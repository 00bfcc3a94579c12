/*
 * Encodes RGBA pixels as PNG in memory: Encode checks the size, flips bottom-up rows into a
 * temporary copy, and lets stb_image_write pass its output to Append, which collects it in the
 * returned string.
 */
#include "engine/resources/PngEncoder.h"

#include <stb_image_write.h>

#include <cstring>
#include <vector>

namespace Engine
{

namespace
{
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
} // namespace

std::string PngEncoder::Encode(const unsigned char* rgba, size_t bytes, int width, int height, bool bottomUp)
{
    if (!rgba || width <= 0 || height <= 0)
        return {};
    const size_t row = static_cast<size_t>(width) * 4;
    // Dividing avoids overflow in row * height. For 2 x 2 pixels a row is 8 bytes, so 15 bytes
    // give 1 < 2 and are refused.
    if (bytes / row < static_cast<size_t>(height))
        return {};
    std::vector<unsigned char> topDown;
    const unsigned char* pixels = rgba;
    if (bottomUp)
    {
        topDown.resize(row * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(topDown.data() + row * static_cast<size_t>(y),
                        rgba + row * static_cast<size_t>(height - 1 - y), row);
        pixels = topDown.data();
    }
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, pixels, static_cast<int>(row)))
        return {};
    return png;
}

} // namespace Engine
