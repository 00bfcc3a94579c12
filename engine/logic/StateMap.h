#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

#include <string>
#include <vector>

namespace Engine
{

/// Owns the creators of the states that state machines switch between by type name, and lists the
/// type names it registered (in registration order) while they are registered.
class StateMap : public ISystem, public ISingleton<StateMap>
{
    ENGINE_TYPE(Engine::StateMap, ISystem)
  public:
    void Initialize() override;
    void Shutdown() override;

    std::vector<std::string> stateTypeNames;
};

} // namespace Engine
