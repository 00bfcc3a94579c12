#pragma once
#include "engine/physics/IChainLinks.h"

namespace Engine
{

class ChainComp;
class ObjectDeletedEvent;

/// The links of a ChainComp as a chain sprite sees them: the pose of each link record's Box2D body,
/// in chain order, drawn between the pose it kept when the last step began and its pose now. The chain is not owned; once it (or an object holding it) is deleted there are no
/// links, and a link whose body is gone has no pose.
class ChainCompLinks final : public IChainLinks
{
  public:
    explicit ChainCompLinks(const ChainComp* chain);
    ~ChainCompLinks() override;
    ChainCompLinks(const ChainCompLinks&) = delete;
    ChainCompLinks& operator=(const ChainCompLinks&) = delete;

    size_t LinkCount() const override;
    bool LinkPose(size_t index, Vec2& position, float& angle) const override;

  private:
    void OnObjectDeleted(const ObjectDeletedEvent& event);

    const ChainComp* chain;
};

} // namespace Engine
