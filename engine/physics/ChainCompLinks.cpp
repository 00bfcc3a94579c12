/*
 * Gives read-only access to the poses of a chain's links without owning the chain. It listens for
 * object deletion from construction to destruction and forgets the chain once a deletion concerns
 * it, after which the count is 0 and pose requests fail.
 */
#include "engine/physics/ChainCompLinks.h"

#include "engine/events/EventHandler.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/physics/ChainComp.h"

namespace Engine
{

ChainCompLinks::ChainCompLinks(const ChainComp* chain) : chain(chain)
{
    EventHandler::Instance()->Register<ChainCompLinks, ObjectDeletedEvent>(this,
                                                                           &ChainCompLinks::OnObjectDeleted);
}

ChainCompLinks::~ChainCompLinks()
{
    if (EventHandler::Exists())
        EventHandler::Instance()->Unregister<ChainCompLinks, ObjectDeletedEvent>(
            this, &ChainCompLinks::OnObjectDeleted);
}

size_t ChainCompLinks::LinkCount() const
{
    return chain ? chain->links.size() : 0;
}

bool ChainCompLinks::LinkPose(size_t index, Vec2& position, float& angle) const
{
    // On false, position and angle are left untouched. A link can lose its body while its record
    // still counts in LinkCount.
    if (!chain || index >= chain->links.size() || !chain->links[index].body)
        return false;
    const b2Body* body = chain->links[index].body;
    position = {body->GetPosition().x, body->GetPosition().y};
    angle = body->GetAngle();
    return true;
}

void ChainCompLinks::OnObjectDeleted(const ObjectDeletedEvent& event)
{
    // The chain, its object or any ancestor may be the one deleted: all are still intact here.
    for (const Component* part = chain; part; part = part->owner)
        if (part == event.object)
        {
            chain = nullptr;
            return;
        }
}

} // namespace Engine
