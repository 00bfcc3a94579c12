#pragma once
#include "engine/graphics/SpriteIndex.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class RenderComp;
class Space;

/// Each drawn space's render set as a flat list with a sprite index of it, kept from frame to frame:
/// copied again whenever any render set has changed, the index refreshed once a frame. Holds plain
/// pointers into the spaces' render sets; a space's copy must be forgotten before the space goes.
class RenderOrders
{
  public:
    struct Copy
    {
        const Space* space = nullptr;
        uint64_t generation = 0;
        uint64_t frame = 0;
        bool missedMoves = false; // still transforms moved while it was not drawn: index again
        std::vector<RenderComp*> order;
        SpriteIndex index; // of `order`, built again with it
    };
    /// The space's copy, up to date for the frame numbered `frame`.
    Copy& Of(const Space& space, uint64_t frame);
    void Forget(const Space* space);
    /// A frame went undrawn: every index must be built again when next drawn.
    void MissAllMoves();
    /// After the frame numbered `frame` was drawn: drops copies of spaces not drawn for a while and
    /// marks those not drawn in it as having missed the moves of still transforms.
    void EndFrame(uint64_t frame);
    void Clear() { copies.clear(); }

  private:
    std::vector<Copy> copies;
};

} // namespace Engine
