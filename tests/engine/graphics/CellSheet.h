#pragma once
#include "support/GLSceneTest.h"

#include <stb_image_write.h>

#include <string>
#include <vector>

namespace Testing::CellSheet
{

/// The colour of cell n of the 4 x 4 test sheet: red counts the column, green the row.
inline Pixel CellColour(int n)
{
    return {40 + 60 * (n % 4), 40 + 60 * (n / 4), 200, 255};
}

/// Writes the sheet into the working folder, 4 x 4 cells of 4 x 4 pixels each, cell n filled with its
/// colour; returns its path.
inline std::string Write()
{
    std::vector<unsigned char> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const Pixel c = CellColour((y / 4) * 4 + x / 4);
            for (int k = 0; k < 4; ++k)
                pixels[static_cast<size_t>((y * 16 + x) * 4 + k)] = static_cast<unsigned char>(c[static_cast<size_t>(k)]);
        }
    stbi_write_png("./sheet.png", 16, 16, 4, pixels.data(), 16 * 4);
    return "./sheet.png";
}

} // namespace Testing::CellSheet
