#pragma once
#include "engine/objects/Component.h"

namespace Engine
{

/// Base of every component that runs game logic once per frame. It is in the logic manager's list
/// from construction to deletion; the manager updates it while it is enabled.
class LogicComp : public Component
{
    ENGINE_TYPE(Engine::LogicComp, Component)
  public:
    LogicComp();
    ~LogicComp() override;
    virtual void Update() = 0;
};

} // namespace Engine
