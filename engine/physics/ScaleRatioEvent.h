#pragma once
#include "engine/events/Event.h"

namespace Engine
{

/// Asks a multi-mesh collider to scale its polygons by these factors.
class ScaleRatioEvent : public Event
{
    ENGINE_TYPE(Engine::ScaleRatioEvent, Event)
  public:
    ScaleRatioEvent(float ratioX, float ratioY) : ratioX(ratioX), ratioY(ratioY) {}
    float ratioX;
    float ratioY;
};

} // namespace Engine
