#pragma once
#include "engine/core/IBase.h"
#include "engine/serialization/PropertyVisitor.h"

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
    /// A new state of the same type from the factory (null without a creator) with a copy of what
    /// Describe lists.
    virtual IState* Clone() const;
    /// Lists the state's keys once, in file order; reading, writing and copying follow it.
    virtual void Describe(PropertyVisitor&) {}
    virtual void Deserialize(ISerializer& serializer);
    virtual void Serialize(ISerializer& serializer);

    StateMachine* machine = nullptr;
};

} // namespace Engine
