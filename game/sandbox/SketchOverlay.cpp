/*
 * Pins the debug lines at most once per component, with the pinned flag matching each pin to one
 * release even when Shutdown is followed by the destructor.
 */
#include "game/sandbox/SketchOverlay.h"

#include "engine/graphics/DebugLines.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::SketchOverlay, Engine::LogicManager);

SketchOverlay::~SketchOverlay()
{
    Unpin();
}

void SketchOverlay::Initialize()
{
    if (pinned)
        return;
    pinned = true;
    Engine::DebugLines::Pin(true);
}

void SketchOverlay::Shutdown()
{
    Unpin();
}

void SketchOverlay::Unpin()
{
    if (!pinned)
        return;
    pinned = false;
    Engine::DebugLines::Pin(false);
}

} // namespace Game
