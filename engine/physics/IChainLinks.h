#pragma once
#include "engine/core/Vec2.h"

#include <cstddef>

namespace Engine
{

/// Where the links of a chain are now: one world pose per link, in chain order. A chain sprite reads
/// it on every draw. Implementations hold non-owning links to whatever moves the links and must
/// answer safely once that is gone.
class IChainLinks
{
  public:
    virtual ~IChainLinks() = default;
    virtual size_t LinkCount() const = 0;
    /// The world position and angle (radians) of link `index`; false when that link has nothing left
    /// to place it (its body or object is gone), and then it is not drawn.
    virtual bool LinkPose(size_t index, Vec2& position, float& angle) const = 0;
};

} // namespace Engine
