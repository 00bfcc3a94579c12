#include "engine/graphics/RenderOrders.h"

#include "engine/graphics/RenderComp.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"

#include <algorithm>

namespace Engine
{

namespace
{
/// Frames a space's render order copy (and its sprite index) is kept while the space is not drawn.
constexpr uint64_t UnusedOrderFrames = 120;
} // namespace

RenderOrders::Copy& RenderOrders::Of(const Space& space, uint64_t frame)
{
    auto copy =
        std::find_if(copies.begin(), copies.end(), [&space](const Copy& c) { return c.space == &space; });
    if (copy == copies.end())
    {
        copies.emplace_back();
        copy = std::prev(copies.end());
        copy->space = &space;
        copy->generation = RenderComp::OrderGeneration() + 1;
    }
    if (copy->generation != RenderComp::OrderGeneration() || copy->missedMoves)
    {
        copy->missedMoves = false;
        copy->order.assign(space.renderComponents.begin(), space.renderComponents.end());
        copy->generation = RenderComp::OrderGeneration();
        copy->index.Build(copy->order);
    }
    else if (copy->frame != frame)
        copy->index.Refresh();
    copy->frame = frame;
    return *copy;
}

void RenderOrders::Forget(const Space* space)
{
    std::erase_if(copies, [space](const Copy& c) { return c.space == space; });
}

void RenderOrders::MissAllMoves()
{
    for (Copy& copy : copies)
        copy.missedMoves = true;
}

void RenderOrders::EndFrame(uint64_t frame)
{
    // One kept meanwhile is never read stale: any change of any render set (a component or space
    // gone, a new space at the same address) makes it be copied again before it is used.
    std::erase_if(copies, [frame](const Copy& c) { return frame - c.frame > UnusedOrderFrames; });
    // Every index drawn from this frame has seen the moves of still transforms; the others will be
    // built again when next drawn.
    if (!TransformComp::StillMoves().empty())
    {
        for (Copy& copy : copies)
            copy.missedMoves = copy.missedMoves || copy.frame != frame;
        TransformComp::ForgetStillMoves();
    }
}

} // namespace Engine
