/*
 * Decodes an image file into a GL texture and derives from its pixels the rectangles that cover
 * meshes are made of. The constructor measures them while the decoded pixels are in memory; an
 * image that cannot be decoded, or is too large for GL, gets fallback pixels instead. The meshes
 * are built on first request, because they wait for a GL context, and are then kept. Sheet covers
 * depend on a layout known only at the call, so they read the pixels back from GL.
 */
#include "engine/resources/Texture.h"
#include "engine/core/RegularFile.h"

#include "engine/core/Console.h"
#include "engine/platform/Platform.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextureCover.h"

#include <GL/glew.h>
#include <stb_image.h>

#include <limits>

namespace Engine
{

namespace
{
constexpr float OpaqueBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr int CheckerSize = 8;
/// Sheet layouts a texture keeps a cover for (a sheet is cut one way in practice).
constexpr size_t MostSheetLayouts = 8;

// Without a context there is no limit to ask for, so any size passes and the constructor still
// measures the image.
bool FitsGL(int pixelWidth, int pixelHeight)
{
    if (!GLContext::Available())
        return true;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return pixelWidth <= largest && pixelHeight <= largest;
}
} // namespace

Texture::Texture(const std::string& path)
{
    int pixelWidth = 0;
    int pixelHeight = 0;
    int fileChannels = 0;
    std::string bytes;
    stbi_uc* pixels = nullptr;
    // stb_image takes the length as an int, so a larger file is refused before the cast could
    // overflow. Either failed test leaves pixels null, which leads into the failure branch below.
    if (RegularFile::Read(path, bytes) &&
        bytes.size() <= static_cast<size_t>(std::numeric_limits<int>::max()))
        pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                       static_cast<int>(bytes.size()), &pixelWidth, &pixelHeight,
                                       &fileChannels, channels);
    name = path;
    if (!pixels)
    {
        // stb_image has no reason to give if none of its decodes has failed yet, which can happen
        // when the file itself could not be read.
        const char* reason = stbi_failure_reason();
        Console::Out() << "Failure reason: " << (reason ? reason : "unknown") << '\n';
        Console::Flush();
        Platform::Get().ShowMessageBox("Unable to open the file to load the texture. Filename: " + path +
                                           "\n",
                                       "ERROR", MessageBoxIcon::Error);
        // The texture is still drawn by whoever names it: give it defined, visible pixels.
        std::vector<unsigned char> fallback = FallbackPixels(pixelWidth, pixelHeight);
        CreateGLTexture(pixelWidth, pixelHeight, fallback.data(), OpaqueBlack);
        return;
    }
    if (!FitsGL(pixelWidth, pixelHeight))
    {
        stbi_image_free(pixels);
        Console::Out() << "Texture " << path << " is " << pixelWidth << " x " << pixelHeight
                       << " pixels, more than the GPU accepts: shown as the fallback texture\n";
        // FallbackPixels overwrites pixelWidth and pixelHeight, so the message above has to come
        // first to report the size of the file's image.
        std::vector<unsigned char> fallback = FallbackPixels(pixelWidth, pixelHeight);
        CreateGLTexture(pixelWidth, pixelHeight, fallback.data(), OpaqueBlack);
        return;
    }
    // Marks pixels that came from the file itself. SheetCoverMesh builds new covers for such
    // textures alone, and FallbackPixels copies only from them, so fallback pixels are not passed
    // on from one texture to another.
    decoded = true;
    // The measurements have to be taken before stbi_image_free below.
    coverRectangles = CoverRectangles(pixels, pixelWidth, pixelHeight);
    opaque = AllOpaque(pixels, pixelWidth, pixelHeight);
    opaqueRectangles = OpaqueRectangles(pixels, pixelWidth, pixelHeight);
    faintCoverRectangles = CoverRectangles(pixels, pixelWidth, pixelHeight, FaintAlpha);
    CreateGLTexture(pixelWidth, pixelHeight, pixels, OpaqueBlack);
    stbi_image_free(pixels);
}

Texture::~Texture()
{
    DeleteGLTexture();
}

const Mesh* Texture::CoverMesh()
{
    // The flag, not the pointer, records that the build ran, so even a null result is not built
    // again on each call. Without a context it stays unset and a later call can still build the
    // mesh.
    if (!coverBuilt && GLContext::Available())
    {
        coverMesh = Engine::CoverMesh(coverRectangles);
        coverBuilt = true;
    }
    return coverMesh.get();
}

const Mesh* Texture::SheetCoverMesh(int rows, int columns)
{
    for (const SheetCover& cover : sheetCovers)
        if (cover.rows == rows && cover.columns == columns)
            return cover.mesh.get();
    // This refusal is not remembered, so a call made before the context exists can succeed later.
    // Once 8 layouts are kept, a ninth gets null while the loop above still serves the first 8.
    if (!decoded || !GLContext::Available() || glName == 0 || sheetCovers.size() >= MostSheetLayouts)
        return nullptr;
    const int pixelWidth = static_cast<int>(width);
    const int pixelHeight = static_cast<int>(height);
    // Four bytes per pixel: a 64 x 32 texture needs 64 * 32 * 4 = 8192. The casts come before the
    // multiplication so that it is not done in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight) * 4);
    // The active unit's binding is saved here and restored after the read, so a cover requested in
    // the middle of drawing does not change the caller's texture.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, glName);
    // Rows must be written without padding to fit the buffer: with an alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    SheetCover& cover = sheetCovers.emplace_back();
    cover.rows = rows;
    cover.columns = columns;
    cover.mesh = Engine::CoverMesh(SheetCoverRectangles(pixels.data(), pixelWidth, pixelHeight, rows, columns));
    return cover.mesh.get();
}

const Mesh* Texture::FaintCoverMesh()
{
    if (!faintCoverBuilt && GLContext::Available())
    {
        faintCoverMesh = Engine::CoverMesh(faintCoverRectangles);
        faintCoverBuilt = true;
    }
    return faintCoverMesh.get();
}

void Texture::Bind(unsigned unit) const
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, glName);
}

void Texture::CreateGLTexture(int pixelWidth, int pixelHeight, const unsigned char* pixels,
                              const float border[4])
{
    // The size is stored before the context check, so it is known even when no GL texture is made.
    width = static_cast<float>(pixelWidth);
    height = static_cast<float>(pixelHeight);
    if (!GLContext::Available())
        return;
    // This overwrites glName without deleting an earlier object, so DeleteGLTexture has to run
    // before a texture is created a second time.
    glGenTextures(1, &glName);
    glBindTexture(GL_TEXTURE_2D, glName);
    // Coordinates outside 0 to 1 take the border colour instead of repeating the image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL's default minifying filter needs mipmaps. Only level 0 is uploaded, so without this line
    // the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Rows of any width: RGBA rows are 4-byte aligned anyway, but the unpack state may have been changed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelWidth, pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void Texture::DeleteGLTexture()
{
    if (glName != 0 && GLContext::Available())
        glDeleteTextures(1, &glName);
    // Clearing the name makes a second call harmless.
    glName = 0;
}

std::vector<unsigned char> Texture::FallbackPixels(int& pixelWidth, int& pixelHeight)
{
    if (GLContext::Available())
        for (const auto& weak : ResourceManager::Instance()->DefaultTextures)
        {
            // Takes the first default texture that is still alive, was decoded from its file and
            // exists in GL. While the defaults themselves are loading there may be none, and the
            // checkerboard below is used.
            const auto fallback = std::dynamic_pointer_cast<Texture>(weak.lock());
            if (!fallback || !fallback->decoded || fallback->glName == 0)
                continue;
            pixelWidth = static_cast<int>(fallback->width);
            pixelHeight = static_cast<int>(fallback->height);
            std::vector<unsigned char> pixels(static_cast<size_t>(pixelWidth) *
                                              static_cast<size_t>(pixelHeight) * 4);
            // The previous binding is not restored: the constructor goes straight on to
            // CreateGLTexture, which binds the new texture.
            glBindTexture(GL_TEXTURE_2D, fallback->glName);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        }
    // No default texture to copy: a magenta and black checkerboard that nobody mistakes for art.
    pixelWidth = CheckerSize;
    pixelHeight = CheckerSize;
    std::vector<unsigned char> pixels(CheckerSize * CheckerSize * 4);
    for (int y = 0; y < CheckerSize; ++y)
        for (int x = 0; x < CheckerSize; ++x)
        {
            // Halving the coordinates makes squares of 2 x 2 pixels. At x = 3, y = 2 the sum is 1
            // + 1 = 2, which is even, so the pixel is magenta; at x = 3, y = 0 it is 1, so black.
            const bool light = ((x / 2) + (y / 2)) % 2 == 0;
            // Pixels lie row by row: x = 3, y = 2 starts at byte (2 * 8 + 3) * 4 = 76.
            unsigned char* p = &pixels[static_cast<size_t>((y * CheckerSize + x) * 4)];
            p[0] = light ? 255 : 0;
            p[1] = 0;
            p[2] = light ? 255 : 0;
            p[3] = 255;
        }
    return pixels;
}

} // namespace Engine
