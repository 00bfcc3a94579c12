#pragma once
#include "engine/core/Matrix4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine
{

class RenderComp;
class Sprite;

/// The parts of a camera pass's plain sprites that opaque sprites drawn after them hide, left out of
/// the draw so that those pixels are not shaded at all (the depth test alone still rasterises them).
/// An opaque part is a rectangle of a plain, fully coloured, alpha-blended sprite's image whose every
/// texel is opaque (Texture::OpaqueParts), placed on screen without a turn. A sprite on the unit quad,
/// placed without a turn, is then drawn as the pieces of its quad (or of its image's cover) that no
/// such part of a later sprite covers, in one draw of its own program. A renderer that reads the drawn
/// scene keeps everything under the area it reads: parts after it hide nothing before it there.
/// The buffers are kept from pass to pass, so steady frames allocate nothing.
class HiddenParts
{
  public:
    HiddenParts() = default;
    ~HiddenParts();
    HiddenParts(const HiddenParts&) = delete;
    HiddenParts& operator=(const HiddenParts&) = delete;

    /// Works out, for the pass's visited positions of `order` (ascending), which sprites are partly or
    /// wholly hidden and what of them stays, and uploads those pieces. `width` and `height` are the
    /// viewport's size in pixels.
    void Gather(const std::vector<RenderComp*>& order, const std::vector<uint32_t>& visit,
                const Matrix4& viewProjection, float width, float height);
    /// Nothing is cut in this pass (`count` visited positions).
    void Clear(size_t count);
    /// True when the sprite at visited position k is drawn through Draw.
    bool IsCut(size_t k) const { return k < cutOf.size() && cutOf[k] >= 0; }
    /// Draws what stays of the sprite at visited position k with the matrix of its draw (nothing when
    /// it is hidden wholly).
    void Draw(size_t k, Sprite& sprite, const Matrix4& matrix);
    /// Releases the GL objects while the context is current.
    void Release();

    /// Figures of the last pass: sprites cut, and pieces they are drawn as.
    size_t SpritesCut() const { return cuts.size(); }
    size_t Pieces() const { return indices.size() / 6; }

    /// A rectangle, x0 <= x1 and y0 <= y1 when not empty.
    struct Rect
    {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
    };
    /// Takes `hole` out of every rectangle of `pieces` (into `out`, at most `most` rectangles); false,
    /// leaving `out` holding `pieces` unchanged, when the result would hold more. `changed` is set when
    /// the hole met a piece.
    static bool Subtract(const std::vector<Rect>& pieces, const Rect& hole, std::vector<Rect>& out, size_t most,
                         bool& changed);

  private:
    struct Cut
    {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    /// The sprite's pieces in its own texture coordinates, when it may be cut: false otherwise.
    bool Pieces(const RenderComp& component, const Matrix4& matrix);
    void AddOccluders(const RenderComp& component, const Matrix4& matrix, float pixelX, float pixelY);
    void ForgetOccludersUnder(const RenderComp& component, const Matrix4& matrix, float pixelX, float pixelY);
    void Upload();

    std::vector<Rect> occluders; // on screen (clip space), nearest sprites' first
    std::vector<int32_t> cutOf;  // per visited position: the cut's index, or -1
    std::vector<Cut> cuts;
    std::vector<Rect> pieces;
    std::vector<Rect> scratch;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    size_t vertexCapacity = 0;
    size_t indexCapacity = 0;
};

} // namespace Engine
