#pragma once
#include "engine/events/Event.h"

namespace Game
{

/// Broadcast by the menus when a pause menu opens over a level (`shown` false) and when it closes
/// (`shown` true): the brush cursor, which stands still with the level, gives way to the system's
/// arrow pointer that the menus show meanwhile.
class BrushCursorEvent : public Engine::Event
{
    ENGINE_TYPE(Game::BrushCursorEvent, Engine::Event)
  public:
    explicit BrushCursorEvent(bool isShown) : shown(isShown) {}
    bool shown;
};

} // namespace Game
