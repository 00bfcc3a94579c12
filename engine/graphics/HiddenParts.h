#pragma once
#include "engine/core/Matrix4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine
{

class RenderComp;
class Sprite;

/// The parts of a frame's plain sprites that opaque sprites drawn after them (in the same camera pass
/// or a later one) hide, left out of the draw so that those pixels are not shaded at all (the depth
/// test alone still rasterises them).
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

    /// The window's pixels a camera pass draws into.
    struct Area
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    /// Starts a frame of `passes` camera passes: nothing is hidden yet.
    void BeginFrame(size_t passes);
    /// Works out, for pass `pass`'s visited positions of `order` (ascending), which sprites are partly
    /// or wholly hidden by what this pass and the later ones (gathered before it) draw over them, and
    /// what of them stays. Passes are gathered from the last one drawn to the first.
    void Gather(size_t pass, const std::vector<RenderComp*>& order, const std::vector<uint32_t>& visit,
                const Matrix4& viewProjection, const Area& area);
    /// Uploads the pieces of every pass gathered.
    void Upload();
    /// Nothing is cut in that pass after all (its render set changed before it was drawn).
    void Forget(size_t pass);
    /// True when the sprite at visited position k of the pass is drawn through Draw.
    bool IsCut(size_t pass, size_t k) const
    {
        return pass < cutOf.size() && k < cutOf[pass].size() && cutOf[pass][k] >= 0;
    }
    /// Draws what stays of that sprite with the matrix of its draw (nothing when it is hidden wholly).
    void Draw(size_t pass, size_t k, Sprite& sprite, const Matrix4& matrix);
    /// Off: nothing is cut (every sprite is drawn whole, as the batch alone draws it).
    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    /// Releases the GL objects while the context is current.
    void Release();

    /// Figures of the last frame: sprites cut, and pieces they are drawn as.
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
    bool Pieces(const RenderComp& component, const Matrix4& matrix, const Area& area);
    void AddOccluders(const RenderComp& component, const Matrix4& matrix, const Area& area);
    void ForgetOccludersUnder(const RenderComp& component, const Matrix4& matrix, const Area& area);

    bool enabled = true;
    std::vector<Rect> occluders;             // in window pixels, nearest sprites' first
    std::vector<std::vector<int32_t>> cutOf; // per pass and visited position: the cut's index, or -1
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
