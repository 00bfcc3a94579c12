#pragma once
#include "engine/core/IBase.h"

namespace Engine
{

class ISerializer;
class StateMachine;

/// One state of a StateMachine. Its name is its type name ("Game::PlayerAnimIdle"), under which the
/// machine keeps it and other code requests it. `machine` is the owning machine (set when added).
class IState : public IBase
{
    ENGINE_TYPE(Engine::IState, IBase)
  public:
    /// The state becomes the running one.
    virtual void Enter() {}
    /// The state stops running.
    virtual void Exit() {}
    /// Once, when the machine initialises.
    virtual void Initialize() {}
    /// Every frame while the state runs.
    virtual void Update() {}
    /// Once, when the machine shuts down.
    virtual void Shutdown() {}
    /// A new state of the same type from the factory (null without a creator); derived states with
    /// data of their own copy it too.
    virtual IState* Clone() const;
    virtual void Deserialize(ISerializer&) {}
    virtual void Serialize(ISerializer&) {}

    StateMachine* machine = nullptr;
};

} // namespace Engine
