#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

#include <vector>

namespace Engine
{

class LogicComp;

/// Updates every enabled logic component once per frame, in construction order. Components made
/// during the pass are updated in the same pass; an `Error` thrown by an update is swallowed.
class LogicManager : public ISystem, public ISingleton<LogicManager>
{
    ENGINE_TYPE(Engine::LogicManager, ISystem)
  public:
    void Initialize() override;
    void Shutdown() override;
    void Update() override;
    std::string GetName() const override { return "LogicManager"; }

    void Add(LogicComp* component);
    void Remove(LogicComp* component);

    std::vector<LogicComp*> logicComponents; // not owned
};

} // namespace Engine
