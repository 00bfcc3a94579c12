#pragma once
#include "engine/events/Event.h"

namespace Game
{

/// Sent by the brush manager to the components of the character's object when a stroke ends.
class EndedDrawing : public Engine::Event
{
    ENGINE_TYPE(Game::EndedDrawing, Engine::Event)
};

} // namespace Game
