#pragma once
#include "engine/resources/IResource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Mesh;

/// An image file decoded to RGBA and held in a GL 2D texture (nearest filtering, clamped to an opaque
/// black border). Its name is the file path. A file that cannot be decoded still gives a texture: it
/// shows the default texture's pixels, or a built-in checkerboard when there is no default yet.
class Texture : public IResource
{
    ENGINE_TYPE(Engine::Texture, IResource)
  public:
    explicit Texture(const std::string& path);
    ~Texture() override;

    /// Binds the texture on the given texture unit and leaves that unit active.
    void Bind(unsigned unit) const;
    /// True when the file's pixels were decoded (false for a fallback or a render target).
    bool HasFilePixels() const { return decoded; }
    /// False for a texture whose file failed: references to it take the default texture.
    bool IsUsable() const { return decoded; }
    /// The pieces of the unit quad that show this image's non-transparent texels (see CoverRectangles),
    /// built on first use; null when the whole quad is as good (an opaque or nearly full image).
    const Mesh* CoverMesh();
    /// The rectangles of texture coordinates where every texel is fully opaque (see OpaqueRectangles);
    /// empty for a fallback or a render target.
    const std::vector<std::array<float, 4>>& OpaqueParts() const { return opaqueRectangles; }
    /// The rectangles the cover mesh is made of; empty when the whole quad is drawn.
    const std::vector<std::array<float, 4>>& CoverParts() const { return coverRectangles; }
    /// Texels of no more alpha than this are faint: a draw that weighs them by their alpha times a
    /// colour's alpha below about 0.47, squared, changes no pixel by half a level through them.
    static constexpr int FaintAlpha = 24;
    /// The same as CoverMesh for the texels of more than FaintAlpha (null when the whole quad is as good).
    const Mesh* FaintCoverMesh();
    /// The cover of a sheet of `rows` x `columns` cells, in a cell's own texture coordinates (see
    /// SheetCoverRectangles), read back from the texture and built on first use for each layout;
    /// null when a cell's whole quad is as good.
    const Mesh* SheetCoverMesh(int rows, int columns);
    /// True when the file's every texel is fully opaque.
    bool IsOpaque() const { return opaque; }

    unsigned glName = 0;
    int32_t channels = 4;
    float width = 0.0f;
    float height = 0.0f;

  protected:
    Texture() = default;
    /// Creates the GL texture with the shared wrap and filter settings and uploads `pixels` (may be null).
    void CreateGLTexture(int pixelWidth, int pixelHeight, const unsigned char* pixels, const float border[4]);
    void DeleteGLTexture();

  private:
    /// Pixels shown in place of an image that failed to decode, with their size.
    static std::vector<unsigned char> FallbackPixels(int& pixelWidth, int& pixelHeight);

    bool decoded = false;
    std::vector<std::array<float, 4>> coverRectangles;
    std::vector<std::array<float, 4>> opaqueRectangles;
    std::vector<std::array<float, 4>> faintCoverRectangles;
    std::unique_ptr<Mesh> faintCoverMesh;
    bool faintCoverBuilt = false;
    struct SheetCover
    {
        int rows = 0;
        int columns = 0;
        std::unique_ptr<Mesh> mesh;
    };
    std::vector<SheetCover> sheetCovers;
    std::unique_ptr<Mesh> coverMesh;
    bool coverBuilt = false;
    bool opaque = false;
};

} // namespace Engine
