#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

namespace Engine
{

/// Owns the creators of the states that state machines switch between by type name.
class StateMap : public ISystem, public ISingleton<StateMap>
{
    ENGINE_TYPE(Engine::StateMap, ISystem)
  public:
    void Initialize() override;
    void Shutdown() override;
};

} // namespace Engine
