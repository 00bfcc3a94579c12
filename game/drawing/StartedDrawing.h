#pragma once
#include "engine/events/Event.h"

namespace Game
{

/// Sent by the brush manager to the components of the character's object when a stroke begins.
class StartedDrawing : public Engine::Event
{
    ENGINE_TYPE(Game::StartedDrawing, Engine::Event)
};

} // namespace Game
