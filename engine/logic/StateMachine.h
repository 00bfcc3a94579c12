#pragma once
#include "engine/logic/LogicComp.h"

#include <map>
#include <string>

namespace Engine
{

class IState;

/// Runs one of its named states at a time. States are made by type name through the factory and owned
/// by the machine, ordered by name. A requested switch (ChangeState) happens at the end of the next
/// Update, after the running state's own update: Exit on the old state, Enter on the new one.
class StateMachine : public LogicComp
{
    ENGINE_TYPE(Engine::StateMachine, LogicComp)
  public:
    ~StateMachine() override;

    /// Takes ownership. A state of the same name is replaced (pointers to it redirected to the new one,
    /// the old one destroyed at the next frame start). Null is ignored.
    IState* AddState(IState* state);
    /// The state of that type name, created when the machine has none; null for an empty name, a name
    /// without creator or a type that is not a state (both with a console line).
    IState* AddStateByName(const std::string& stateName);
    /// Sets the next state; null (and nothing changes) for the running state's name or an unknown one.
    IState* ChangeState(const std::string& stateName);
    IState* GetState(const std::string& stateName) const;
    IState* GetCurrentState() const { return currentState; }

    void Initialize() override;
    void Shutdown() override;
    void Update() override;
    void Describe(PropertyVisitor& visitor) override;
    /// Starts in the state "InitState" names once the states are read.
    void Deserialize(ISerializer& serializer) override;
    Component* CloneComponent() override;

    std::map<std::string, IState*> states; // owned
    IState* nextState = nullptr;
    IState* currentState = nullptr;
    IState* previousState = nullptr;
    std::string initialStateName;

    /// Before `Initialize`: makes the named state both current and next, so that `Initialize` enters
    /// it instead of the one it held (a piece read back from a save resumes where it was); false when
    /// the machine has no such state.
    bool StartIn(const std::string& stateName);

  private:
    /// Makes the initial state both current and next; false when the machine has no such state.
    bool StartInInitialState();
    void ReadStates(ISerializer& serializer, const char* key);
    void WriteStates(ISerializer& serializer, const char* key);
};

} // namespace Engine
