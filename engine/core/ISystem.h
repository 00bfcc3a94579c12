#pragma once
#include "engine/core/IBase.h"

#include <string>

namespace Engine
{

/// An engine system: initialised and shut down by the application, updated once per frame when it
/// takes part in the frame loop.
class ISystem : public IBase
{
    ENGINE_TYPE(Engine::ISystem, IBase)
  public:
    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
    virtual void Update() {}
    virtual std::string GetName() const { return "System"; }
};

} // namespace Engine
