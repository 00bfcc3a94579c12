#pragma once
#include "engine/events/Event.h"

class b2Body;

namespace Game
{

/// Broadcast when the player deletes a sketched line, box or ellipse with E, just before its body goes:
/// joints let go of the body (the pointer is only compared, never followed).
class DrawableObjectDestroyedEvent : public Engine::Event
{
    ENGINE_TYPE(Game::DrawableObjectDestroyedEvent, Engine::Event)
  public:
    explicit DrawableObjectDestroyedEvent(b2Body* body) : body(body) {}
    b2Body* body;
};

} // namespace Game
