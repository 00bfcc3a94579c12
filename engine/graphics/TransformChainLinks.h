#pragma once
#include "engine/physics/IChainLinks.h"

#include <vector>

namespace Engine
{

class ObjectDeletedEvent;
class TransformComp;

/// Chain links that are game objects of their own: each link's pose is the world transform of its
/// TransformComp (which the physics pose copy keeps up to date). A link whose object is deleted
/// stops being drawn; the transforms are not owned.
class TransformChainLinks final : public IChainLinks
{
  public:
    explicit TransformChainLinks(std::vector<TransformComp*> links);
    ~TransformChainLinks() override;
    TransformChainLinks(const TransformChainLinks&) = delete;
    TransformChainLinks& operator=(const TransformChainLinks&) = delete;

    size_t LinkCount() const override { return links.size(); }
    bool LinkPose(size_t index, Vec2& position, float& angle) const override;

  private:
    void OnObjectDeleted(const ObjectDeletedEvent& event);

    std::vector<TransformComp*> links;
};

} // namespace Engine
