/*
 * Serves link poses from the transforms of separate game objects, and listens for deletions from
 * construction to destruction so that a link's pointer is dropped before its object goes.
 */
#include "engine/graphics/TransformChainLinks.h"

#include "engine/events/EventHandler.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"

namespace Engine
{

TransformChainLinks::TransformChainLinks(std::vector<TransformComp*> transforms)
    : links(std::move(transforms))
{
    EventHandler::Instance()->Register<TransformChainLinks, ObjectDeletedEvent>(
        this, &TransformChainLinks::OnObjectDeleted);
}

TransformChainLinks::~TransformChainLinks()
{
    EventHandler::Instance()->Unregister<TransformChainLinks, ObjectDeletedEvent>(
            this, &TransformChainLinks::OnObjectDeleted);
}

// On false, position and angle are left as they were.
bool TransformChainLinks::LinkPose(size_t index, Vec2& position, float& angle) const
{
    if (index >= links.size() || !links[index])
        return false;
    const Transform2D world = links[index]->GetDrawTransform();
    position = {world.translateX, world.translateY};
    angle = world.rotation;
    return true;
}

void TransformChainLinks::OnObjectDeleted(const ObjectDeletedEvent& event)
{
    // The deleted object may be the transform, its object or any ancestor: all are still intact here.
    for (TransformComp*& link : links)
    {
        if (!link)
            continue;
        // Climbs from the transform through its owners, so deleting a grandparent object is found
        // as well as deleting the transform alone.
        for (const Component* part = link; part; part = part->owner)
            if (part == event.object)
            {
                // Nulled in place rather than erased, so that the other links keep their indices
                // and LinkCount stays the same.
                link = nullptr;
                break;
            }
    }
}

} // namespace Engine
