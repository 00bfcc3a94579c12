// States made by type name, owned by their machine, switched at the end of the machine's update.
#include "support/EngineTest.h"

#include "engine/core/Console.h"
#include "engine/logic/IState.h"
#include "engine/logic/StateMachine.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/serialization/XMLSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace Testing
{

namespace
{
// Shared by all the states of a test. Tests clear it after the setup steps, so that it holds just
// the calls under test.
std::vector<std::string> calls;

/// Writes every call it gets as "<short name>.<call>"; reads and writes one number.
class Recording : public IState
{
    ENGINE_TYPE(Testing::Recording, Engine::IState)
  public:
    void Enter() override { Log("Enter"); }
    void Exit() override { Log("Exit"); }
    void Initialize() override { Log("Initialize"); }
    void Shutdown() override { Log("Shutdown"); }
    void Update() override
    {
        Log("Update");
        // The request is not cleared, so it is repeated in each update this state gets. That does
        // no harm in these tests, because a state that has been left is no longer updated.
        if (!request.empty() && machine)
            machine->ChangeState(request);
    }
    IState* Clone() const override
    {
        // The base makes the new object and may return null. The cast relies on it having this
        // object's own type. The number is carried over by hand; the request is not.
        auto* copy = static_cast<Recording*>(IState::Clone());
        if (copy)
            copy->number = number;
        return copy;
    }
    void Deserialize(ISerializer& s) override { s.ReadInt("Number", &number); }
    void Serialize(ISerializer& s) override { s.WriteInt("Number", &number); }
    // Cuts the namespace off: in Testing::Alpha the colons are at 7, so the text from 9 on is
    // Alpha. The name must therefore contain a namespace.
    void Log(const char* what) const { calls.push_back(name.substr(name.find("::") + 2) + "." + what); }

    int32_t number = 0;
    std::string request;
};

// The three states differ in nothing but their type name, which is what the machine finds them by.
class Alpha : public Recording
{
    ENGINE_TYPE(Testing::Alpha, Testing::Recording)
};
class Beta : public Recording
{
    ENGINE_TYPE(Testing::Beta, Testing::Recording)
};
class Gamma : public Recording
{
    ENGINE_TYPE(Testing::Gamma, Testing::Recording)
};

const std::string AlphaName = "Testing::Alpha";
const std::string BetaName = "Testing::Beta";
const std::string GammaName = "Testing::Gamma";

class StateMachineTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // States are made from the element names in the text, so their creators must exist before
        // a machine is read.
        Factory::Instance()->RegisterCreator<Alpha>();
        Factory::Instance()->RegisterCreator<Beta>();
        Factory::Instance()->RegisterCreator<Gamma>();
        calls.clear();
    }
    void TearDown() override
    {
        // The object goes while the engine is still up; the base teardown comes after it.
        holder.reset();
        EngineTest::TearDown();
    }

    /// A machine on an object, read from a component element of a file.
    StateMachine* Read(const std::string& element)
    {
        // The holder owns the object, and the object its machine, so the returned pointer is good
        // until the holder is reset or Read is called again.
        object = Factory::Instance()->CreateGameObject("Owner");
        holder.reset(object);
        auto* machine = static_cast<StateMachine*>(object->AddComponentByType(&StateMachine::typeRecord));
        XMLSerializer reader(ISerializer::Reading);
        // An ASSERT cannot be used in a function that returns a value, so a text that fails to
        // load is reported and the test runs on.
        EXPECT_TRUE(reader.LoadText(element.data(), element.size()));
        machine->Deserialize(reader);
        return machine;
    }

    static std::string File(const std::string& initial, const std::string& states)
    {
        return "<Engine::StateMachine><InitState value=\"" + initial + "\"/><States>" + states +
               "</States></Engine::StateMachine>";
    }

    GameObject* object = nullptr;
    std::unique_ptr<GameObject> holder;
};

TEST_F(StateMachineTest, ReadsItsStatesByTypeNameAndStartsInTheInitialOne)
{
    StateMachine* machine = Read(File(
        BetaName, "<Testing::Gamma><Number value=\"3\"/></Testing::Gamma><Testing::Beta/><Testing::Alpha/>"));
    ASSERT_EQ(machine->states.size(), 3u);
    // Reading alone already picks the current state. With nextState equal to it there is no switch
    // waiting, so the first update stays in Beta unless asked otherwise.
    EXPECT_EQ(machine->currentState, machine->GetState(BetaName));
    EXPECT_EQ(machine->nextState, machine->currentState);
    EXPECT_EQ(static_cast<Recording*>(machine->GetState(GammaName))->number, 3);
    EXPECT_EQ(machine->GetState(GammaName)->name, GammaName);
    EXPECT_EQ(machine->GetState(GammaName)->machine, machine);
    EXPECT_TRUE(calls.empty()) << "reading enters no state";
    machine->Initialize();
    EXPECT_EQ(calls, (std::vector<std::string>{"Alpha.Initialize", "Beta.Initialize", "Gamma.Initialize",
                                               "Beta.Enter"}))
        << "initialised in name order, not file order, then the initial state entered";
}

TEST_F(StateMachineTest, ARequestSwitchesAtTheEndOfTheNextUpdate)
{
    StateMachine* machine = Read(File(AlphaName, "<Testing::Alpha/><Testing::Beta/>"));
    machine->Initialize();
    calls.clear();
    // A request that is accepted returns the state it will lead to; it is noted in the machine and
    // acted on later.
    EXPECT_EQ(machine->ChangeState(BetaName), machine->GetState(BetaName));
    EXPECT_EQ(machine->currentState->name, AlphaName) << "nothing switches before the update";
    machine->Update();
    // The old state gets its full update before it is left, and the new one is entered but not
    // updated until the next call.
    EXPECT_EQ(calls, (std::vector<std::string>{"Alpha.Update", "Alpha.Exit", "Beta.Enter"}));
    EXPECT_EQ(machine->currentState->name, BetaName);
    EXPECT_EQ(machine->previousState->name, AlphaName) << "the state that was left";
}

TEST_F(StateMachineTest, AStateRequestingFromItsOwnUpdateSwitchesInThatSameUpdate)
{
    StateMachine* machine = Read(File(AlphaName, "<Testing::Alpha/><Testing::Beta/>"));
    // The request is made inside Alpha's update, before the machine looks for a waiting switch, so
    // no second machine update is needed.
    static_cast<Recording*>(machine->GetState(AlphaName))->request = BetaName;
    machine->Initialize();
    calls.clear();
    machine->Update();
    EXPECT_EQ(machine->currentState->name, BetaName);
    EXPECT_EQ(calls, (std::vector<std::string>{"Alpha.Update", "Alpha.Exit", "Beta.Enter"}));
}

TEST_F(StateMachineTest, RequestsForTheCurrentOrAnUnknownStateAreRefused)
{
    StateMachine* machine = Read(File(AlphaName, "<Testing::Alpha/><Testing::Beta/>"));
    machine->Initialize();
    calls.clear();
    // Null is the sign of refusal, both for a switch to the state already running and for a name
    // the machine does not hold.
    EXPECT_EQ(machine->ChangeState(AlphaName), nullptr);
    EXPECT_EQ(machine->ChangeState("Testing::Nobody"), nullptr);
    machine->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"Alpha.Update"})) << "no exit, no enter";
}

TEST_F(StateMachineTest, OfTwoRequestsInOneFrameTheLastWins)
{
    StateMachine* machine = Read(File(AlphaName, "<Testing::Alpha/><Testing::Beta/><Testing::Gamma/>"));
    machine->Initialize();
    calls.clear();
    machine->ChangeState(BetaName);
    // This takes the place of the waiting request instead of queueing behind it, so Beta is
    // neither entered nor left.
    machine->ChangeState(GammaName);
    machine->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"Alpha.Update", "Alpha.Exit", "Gamma.Enter"}));
}

TEST_F(StateMachineTest, AStateListedTwiceIsKeptOnceWithTheLaterValues)
{
    StateMachine* machine = Read(File(AlphaName, "<Testing::Alpha><Number value=\"1\"/></Testing::Alpha>"
                                                 "<Testing::Alpha><Number value=\"2\"/></Testing::Alpha>"));
    // States are held by type name, so the second element cannot add another entry; its number, 2,
    // is the one that stays.
    ASSERT_EQ(machine->states.size(), 1u);
    EXPECT_EQ(static_cast<Recording*>(machine->currentState)->number, 2);
}

TEST_F(StateMachineTest, AddingAStateOfTheSameTypeReplacesTheOldOneEverywhere)
{
    StateMachine* machine = Read(File(AlphaName, "<Testing::Alpha/><Testing::Beta/>"));
    IState* old = machine->GetState(AlphaName);
    auto* fresh = new Alpha();
    // The machine takes the new state over, so the test does not delete it. Every pointer to the
    // old one has to move along, or currentState and nextState would refer to a state about to be
    // destroyed.
    machine->AddState(fresh);
    EXPECT_EQ(machine->GetState(AlphaName), fresh);
    EXPECT_EQ(machine->currentState, fresh);
    EXPECT_EQ(machine->nextState, fresh);
    ASSERT_EQ(Factory::Instance()->pendingDestroy.size(), 1u);
    EXPECT_EQ(Factory::Instance()->pendingDestroy.front(), old)
        << "the old state goes at the next frame start";
}

TEST_F(StateMachineTest, WithoutAValidInitialStateItSaysSoAndItsFirstSwitchLeavesNothing)
{
    StateMachine* machine = Read(File("Testing::Missing", "<Testing::Alpha/>"));
    EXPECT_NE(Log().find("Not valid initial state!\n"), std::string::npos);
    EXPECT_EQ(machine->currentState, nullptr);
    // With no current state, both starting and updating must simply pass. The log is cleared
    // afterwards because Alpha has been initialised even though it was not entered.
    machine->Initialize();
    machine->Update();
    calls.clear();
    machine->ChangeState(AlphaName);
    machine->Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"Alpha.Enter"})) << "no exit of a state that is not there";
    EXPECT_EQ(machine->previousState, nullptr);
}

TEST_F(StateMachineTest, AStateTypeWithoutCreatorIsSkippedWithTheFactoryMessage)
{
    // Two reasons to skip an element stand around a good one: no creator for the name, and a type
    // that can be named but is not a state. Alpha, between them, must still be read.
    StateMachine* machine = Read(File(AlphaName, "<Testing::Nobody/><Testing::Alpha/><Engine::GameObject/>"));
    EXPECT_EQ(machine->states.size(), 1u) << "the unknown type and the non-state are skipped";
    EXPECT_EQ(machine->currentState->name, AlphaName);
    EXPECT_NE(Log().find("Object Creator not found! (state Testing::Nobody skipped)"), std::string::npos);
    EXPECT_NE(Log().find("Engine::GameObject is not a state: skipped"), std::string::npos);
}

TEST_F(StateMachineTest, WritesWhatItReadsAndClonesIntoItsOwnInitialState)
{
    StateMachine* machine =
        Read(File(BetaName, "<Testing::Beta><Number value=\"7\"/></Testing::Beta><Testing::Alpha/>"));
    XMLSerializer writer(ISerializer::Writing);
    machine->Serialize(writer);
    const std::string text = writer.ToText();
    EXPECT_NE(text.find("<InitState value=\"Testing::Beta\"/>"), std::string::npos) << text;
    // The file lists Beta first, so Alpha ahead of it shows that the written order comes from the
    // names.
    EXPECT_LT(text.find("<Testing::Alpha"), text.find("<Testing::Beta>")) << "states in name order\n" << text;
    EXPECT_NE(text.find("<Number value=\"7\"/>"), std::string::npos) << text;

    std::unique_ptr<Component> copy(machine->CloneComponent());
    auto* clone = dynamic_cast<StateMachine*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // The clone stands alone, without an owner object, and the unique_ptr frees it. Its states
    // must point back to the clone and not to the machine they were copied from, or their requests
    // would switch the wrong one.
    ASSERT_EQ(clone->states.size(), 2u);
    EXPECT_NE(clone->currentState, machine->currentState) << "its own states";
    EXPECT_EQ(clone->currentState, clone->GetState(BetaName));
    EXPECT_EQ(clone->GetState(BetaName)->machine, clone);
    // The 7 gets here through Recording::Clone, which copies the number into the new state.
    EXPECT_EQ(static_cast<Recording*>(clone->currentState)->number, 7);
    EXPECT_EQ(clone->previousState, nullptr);
}

TEST_F(StateMachineTest, ShutdownShutsEveryStateDownAndLetsGoOfThem)
{
    StateMachine* machine = Read(File(AlphaName, "<Testing::Alpha/><Testing::Beta/>"));
    machine->Initialize();
    calls.clear();
    machine->Shutdown();
    // Alpha is current, yet it gets no Exit: shutting down is not a switch.
    EXPECT_EQ(calls, (std::vector<std::string>{"Alpha.Shutdown", "Beta.Shutdown"}));
    EXPECT_TRUE(machine->states.empty());
    EXPECT_EQ(machine->currentState, nullptr);
    // An update after the shutdown finds no current state and must do nothing.
    machine->Update();
    // The states are handed to the factory's list for later destruction instead of being deleted
    // on the spot.
    EXPECT_EQ(Factory::Instance()->pendingDestroy.size(), 2u);
}

} // namespace
} // namespace Testing
