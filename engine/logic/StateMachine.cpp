/*
 * Keeps a table of states keyed by type name and runs one of them at a time. States enter the
 * table through AddState, whether read from a file, made by name or cloned with their machine.
 * StartIn sets the current and next state together; Initialize then readies the states and enters
 * the current one. After that ChangeState only notes a request in nextState, and Update carries it
 * out once the running state has been updated.
 */
#include "engine/logic/StateMachine.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/logic/IState.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/serialization/ISerializer.h"

namespace Engine
{

// LogicManager adds this creator in its Initialize and removes it in its Shutdown, so a machine
// can be made by name only in between.
ENGINE_REGISTER_CREATOR(Engine::StateMachine, Engine::LogicManager);

StateMachine::~StateMachine()
{
    for (auto& [stateName, state] : states)
    {
        state->Shutdown();
        Factory::Instance()->DestroyNow(state);
    }
    states.clear();
}

IState* StateMachine::AddState(IState* state)
{
    if (!state)
        return nullptr;
    const std::string& typeName = state->GetType()->name;
    const auto found = states.find(typeName);
    // Adding the same object again must not queue it for deletion, so only a different object
    // under this name counts as a replacement.
    if (found != states.end() && found->second != state)
    {
        IState* old = found->second;
        for (IState** link : {&nextState, &currentState, &previousState})
            if (*link == old)
                *link = state;
        Factory::Instance()->Destroy(old);
    }
    // ChangeState compares this name with the one requested, so it has to equal the table key.
    state->name = typeName;
    state->machine = this;
    states[typeName] = state;
    return state;
}

IState* StateMachine::AddStateByName(const std::string& stateName)
{
    if (stateName.empty())
        return nullptr;
    if (IState* existing = GetState(stateName))
        return AddState(existing);
    IBase* created = nullptr;
    try
    {
        // The catch below turns a missing creator into null, so one unknown state does not end the
        // reading of a whole machine.
        created = Factory::Instance()->Create(stateName, stateName);
    }
    catch (const Error& error)
    {
        Console::Out() << error.what() << " (state " << stateName << " skipped)\n";
        return nullptr;
    }
    auto* state = dynamic_cast<IState*>(created);
    if (!state)
    {
        if (created)
        {
            Console::Out() << stateName << " is not a state: skipped\n";
            Factory::Instance()->DestroyNow(created);
        }
        return nullptr;
    }
    return AddState(state);
}

IState* StateMachine::GetState(const std::string& stateName) const
{
    const auto found = states.find(stateName);
    return found == states.end() ? nullptr : found->second;
}

IState* StateMachine::ChangeState(const std::string& stateName)
{
    // Running A, a request for B followed by one for A returns null here and leaves nextState at
    // B, so B is still entered.
    if (currentState && currentState->name == stateName)
        return nullptr;
    IState* requested = GetState(stateName);
    if (!requested)
        return nullptr;
    nextState = requested;
    return requested;
}

void StateMachine::Initialize()
{
    for (auto& [stateName, state] : states)
        state->Initialize();
    if (currentState)
        currentState->Enter();
}

void StateMachine::Shutdown()
{
    for (auto& [stateName, state] : states)
    {
        state->Shutdown();
        // Destroy only queues the state, so one whose own code led here stays allocated until the
        // factory's next Update.
        Factory::Instance()->Destroy(state);
    }
    states.clear();
    // The states are on their way out: nothing may run or enter them again.
    nextState = currentState = previousState = nullptr;
}

void StateMachine::Update()
{
    if (currentState)
        currentState->Update();
    if (currentState != nextState)
    {
        // A machine that starts without a state has nothing to leave on its first switch.
        if (currentState)
            currentState->Exit();
        // Exit has run with the old state still current; Enter will find the new one current and
        // the old one in previousState.
        previousState = currentState;
        currentState = nextState;
        if (currentState)
            currentState->Enter();
    }
}

bool StateMachine::StartIn(const std::string& stateName)
{
    IState* state = GetState(stateName);
    if (!state)
        return false;
    // With currentState alone set on a fresh machine, the first Update would see a null nextState,
    // exit the state and run none.
    nextState = currentState = state;
    return true;
}

bool StateMachine::StartInInitialState()
{
    return StartIn(initialStateName);
}

void StateMachine::Describe(PropertyVisitor& visitor)
{
    // A copy's states are cloned by CloneComponent, which then starts the copy in its first state.
    static const MemberProperty<StateMachine> stateList(&StateMachine::ReadStates,
                                                        &StateMachine::WriteStates);
    visitor.Value("InitState", initialStateName);
    visitor.Custom("States", *this, stateList);
}

void StateMachine::ReadStates(ISerializer& serializer, const char* key)
{
    if (ISerializer* list = serializer.GetChild(key))
        for (ISerializer* node = list->GetChild(nullptr); node; node = node->GetNextSibling())
            if (IState* state = AddStateByName(node->GetName()))
                state->Deserialize(*node);
}

void StateMachine::Deserialize(ISerializer& serializer)
{
    // Reads both InitState and the states, which the lookup below needs.
    Component::Deserialize(serializer);
    if (!StartInInitialState())
        Console::Out() << "Not valid initial state!\n";
}

void StateMachine::WriteStates(ISerializer& serializer, const char* key)
{
    ISerializer* list = serializer.CreateChild(key);
    for (auto& [stateName, state] : states)
    {
        ISerializer* node = list->CreateChild(stateName.c_str());
        state->Serialize(*node);
        list->CloseChild(node);
    }
    serializer.CloseChild(list);
}

Component* StateMachine::CloneComponent()
{
    auto* copy = dynamic_cast<StateMachine*>(Component::CloneComponent());
    if (!copy)
        return nullptr;
    for (auto& [stateName, state] : states)
        copy->AddState(state->Clone());
    // The copy begins in the initial state, whichever state this machine is running.
    copy->previousState = nullptr;
    copy->nextState = copy->currentState = nullptr;
    if (!copy->StartInInitialState())
        Console::Out() << "Not valid initial state!\n";
    return copy;
}

} // namespace Engine
