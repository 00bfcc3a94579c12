/*
 * Answers pose queries about a chain it does not own, blending each link between its kept pose and
 * its present one. It listens for object deletions from construction to destruction and drops its
 * chain pointer in time, after which the queries report no links.
 */
#include "engine/physics/ChainCompLinks.h"

#include "engine/events/EventHandler.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ChainComp.h"

#include <cmath>

namespace Engine
{

ChainCompLinks::ChainCompLinks(const ChainComp* chain) : chain(chain)
{
    EventHandler::Instance()->Register<ChainCompLinks, ObjectDeletedEvent>(this,
                                                                           &ChainCompLinks::OnObjectDeleted);
}

ChainCompLinks::~ChainCompLinks()
{
    EventHandler::Instance()->Unregister<ChainCompLinks, ObjectDeletedEvent>(
            this, &ChainCompLinks::OnObjectDeleted);
}

size_t ChainCompLinks::LinkCount() const
{
    return chain ? chain->links.size() : 0;
}

bool ChainCompLinks::LinkPose(size_t index, Vec2& position, float& angle) const
{
    if (!chain || index >= chain->links.size() || !chain->links[index].body)
        return false;
    const ChainComp::Link& link = chain->links[index];
    const b2Body* body = link.body;
    position = {body->GetPosition().x, body->GetPosition().y};
    angle = body->GetAngle();
    // Drawn between the last two steps like every transform (see TransformComp::GetDrawLocal).
    const float t = TransformComp::drawAlpha;
    // The negated test also sends a NaN alpha to the present pose.
    if (!link.kept || !(t < 1.0f))
        return true;
    const Vec2 moved = position - link.keptPosition;
    // Squared lengths are compared, so a move of over 2 units counts as a jump; a NaN distance
    // fails the test too and is not blended.
    if (!(moved.x * moved.x + moved.y * moved.y <= TransformComp::JumpDistance * TransformComp::JumpDistance))
        return true;
    const float u = t > 0.0f ? t : 0.0f;
    constexpr float Turn = 6.283185307179586f;
    // remainder picks the shorter way round: from 3.1 to -3.1 the raw difference is -6.2, but the
    // turn used is about 0.083, so halfway is about 3.14.
    angle = link.keptAngle + std::remainder(angle - link.keptAngle, Turn) * u;
    position = link.keptPosition + moved * u;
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
