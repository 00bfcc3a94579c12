/*
 * Writes the graphics system's captured RGBA frame as a PNG, and does nothing unless the
 * environment names a folder.
 */
#include "support/FrameShot.h"

#include "engine/graphics/GraphicsManager.h"

#include <cstdlib>
#include <stb_image_write.h>
#include <vector>

namespace Testing
{

bool FrameShot::Save(const std::string& name)
{
    const char* folder = std::getenv("OREMBA_SCREENSHOTS");
    if (!folder || !*folder || !Engine::GraphicsManager::Exists())
        return false;
    const Engine::GraphicsManager* graphics = Engine::GraphicsManager::Instance();
    const int width = graphics->windowWidth;
    const int height = graphics->windowHeight;
    std::vector<unsigned char> pixels = graphics->CapturedFrame();
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // The capture starts at the bottom row and a PNG at the top. The flag is global to stb, so it
    // is set back afterwards.
    stbi_flip_vertically_on_write(1);
    const int written = stbi_write_png((std::string(folder) + "/" + name + ".png").c_str(), width, height, 4,
                                       pixels.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    return written != 0;
}

} // namespace Testing
