/*
 * Checks the lifetime of the engine's systems: who makes them, in which order they come and go,
 * and what happens when one is asked for too early or made twice. A system is reached through its
 * singleton slot, which is filled when a Systems list or the application creates it and empty
 * again once it is deleted. Two small systems that log their destruction show the order on a bare
 * list, and the last test checks the full set the application makes. The slots are global, so each
 * test has to leave them empty for the next one. Faults throw in builds with NDEBUG and end the
 * process in others, hence the paired expectations.
 */
#include "engine/app/Application.h"
#include "engine/app/MenuSystem.h"
#include "engine/core/Systems.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Error.h"
#include "engine/core/RandomGenerator.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/logic/LogicComp.h"
#include "engine/logic/LogicManager.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace Testing
{
namespace
{

// Filled by the destructors below and shared by all tests in this file. Other tests destroy an
// EarlySystem too, so a test that reads it must clear it first.
std::vector<std::string> gone;

/// Two systems that write down when they go.
class EarlySystem : public ISystem, public ISingleton<EarlySystem>
{
    ENGINE_TYPE(Testing::EarlySystem, ISystem)
  public:
    ~EarlySystem() override { gone.push_back("early"); }
    void Initialize() override {}
    void Shutdown() override {}
};

// Made after EarlySystem in the order test, and its destructor logs whether EarlySystem's slot is
// still filled at that moment. The logged text therefore proves the order of destruction as well
// as the state seen during it.
class LateSystem : public ISystem, public ISingleton<LateSystem>
{
    ENGINE_TYPE(Testing::LateSystem, ISystem)
  public:
    ~LateSystem() override
    {
        // A later system may still use an earlier one while it goes.
        gone.push_back(EarlySystem::Exists() ? "late, early still there" : "late, early gone");
    }
    void Initialize() override {}
    void Shutdown() override {}
};

/// A logic component that asks for the event handler on every update.
class AsksForEvents : public LogicComp
{
    ENGINE_TYPE(Testing::AsksForEvents, Engine::LogicComp)
  public:
    // Enabled from the start, so that LogicManager::Update reaches this component although it
    // belongs to no object and nothing else switches it on.
    AsksForEvents() { enabled = true; }
    void Initialize() override {}
    void Shutdown() override {}
    // The result is dropped because the lookup itself is the point: with no event handler made, it
    // raises the fault in the middle of a component's update.
    void Update() override { EventHandler::Instance(); }
};

// Pairs an id with a name so that a failed order check can say which two systems are swapped.
struct Made
{
    const char* name;
    uint32_t id;
};

/// The engine's systems as the application's Create made them; ids count up as objects are made.
std::vector<Made> EngineSystemsInIdOrder()
{
    // The rows stand in the expected order of making. The ids were given when the systems were
    // made, so reading them here does not influence the result. Each Instance() call needs its
    // system to exist, so this may only be called between Create and Destroy.
    return {{"EventHandler", EventHandler::Instance()->id},
            {"DependencySystem", DependencySystem::Instance()->id},
            {"RandomGenerator", RandomGenerator::Instance()->id},
            {"Factory", Factory::Instance()->id},
            {"ResourceManager", ResourceManager::Instance()->id},
            {"WindowManager", WindowManager::Instance()->id},
            {"InputManager", InputManager::Instance()->id},
            {"FrameRateController", FrameRateController::Instance()->id},
            {"Scene", Scene::Instance()->id},
            {"LogicManager", LogicManager::Instance()->id},
            {"PhysicsManager", PhysicsManager::Instance()->id},
            {"GraphicsManager", GraphicsManager::Instance()->id},
            {"AudioManager", AudioManager::Instance()->id},
            {"StateMap", StateMap::Instance()->id}};
}

bool AnyEngineSystemExists()
{
    return EventHandler::Exists() || DependencySystem::Exists() || RandomGenerator::Exists() ||
           Factory::Exists() || ResourceManager::Exists() || WindowManager::Exists() || InputManager::Exists() ||
           FrameRateController::Exists() || Scene::Exists() || LogicManager::Exists() ||
           PhysicsManager::Exists() || GraphicsManager::Exists() || AudioManager::Exists() || StateMap::Exists();
}

} // namespace

TEST(SystemsTest, AskingForASystemNobodyMadeIsANamedFaultAndMakesNothing)
{
    // A system left over from an earlier test would make the lookup succeed, so the test stops
    // here if there is one.
    ASSERT_FALSE(EventHandler::Exists());
#ifdef NDEBUG
    try
    {
        EventHandler::Instance();
        FAIL() << "Instance() handed out a system nobody made";
    }
    catch (const MissingSystem& error)
    {
        EXPECT_NE(std::string(error.what()).find("Engine::EventHandler"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(EventHandler::Exists()) << "asking made the system after all";
#else
    // A death test runs its statement in a child process, so the test program itself survives the
    // failed lookup and can match the message.
    EXPECT_DEATH(EventHandler::Instance(), "System Engine::EventHandler asked for before it was made");
#endif
}

TEST(SystemsTest, SystemsGoInTheReverseOrderOfTheirMaking)
{
    gone.clear();
    {
        // The inner scope ends the list's life, so both destructors have run before the log is
        // compared.
        Systems systems;
        EarlySystem& early = systems.Create<EarlySystem>();
        systems.Create<LateSystem>();
        EXPECT_EQ(EarlySystem::Instance(), &early) << "making a system fills its slot";
    }
    // LateSystem was made last and goes first, while EarlySystem still exists; EarlySystem
    // follows.
    EXPECT_EQ(gone, (std::vector<std::string>{"late, early still there", "early"}));
    EXPECT_FALSE(EarlySystem::Exists());
    EXPECT_FALSE(LateSystem::Exists());
}

TEST(SystemsTest, ASecondInstanceOfASystemIsAFault)
{
    Systems systems;
    systems.Create<EarlySystem>();
#ifdef NDEBUG
    EXPECT_THROW(systems.Create<EarlySystem>(), SystemFault);
#else
    EXPECT_DEATH(systems.Create<EarlySystem>(), "System Testing::EarlySystem made a second time");
#endif
}

TEST(SystemsTest, AMissingSystemIsNotSwallowedWithTheErrorsOfAComponentsUpdate)
{
    Systems systems;
    LogicManager& logic = systems.Create<LogicManager>();
    // Declared after the list, so it is destroyed before the logic manager that updates it.
    AsksForEvents asking;
#ifdef NDEBUG
    // MissingSystem has to pass through Update to the caller. If it were treated like an ordinary
    // error of a component, a missing system would go unnoticed.
    EXPECT_THROW(logic.Update(), MissingSystem);
#else
    EXPECT_DEATH(logic.Update(), "System Engine::EventHandler asked for");
#endif
}

TEST(SystemsTest, TheApplicationMakesEveryEngineSystemInItsFixedOrderAndDeletesThemAll)
{
    ASSERT_FALSE(AnyEngineSystemExists());
    Application::Create();
    const std::vector<Made> made = EngineSystemsInIdOrder();
    // Comparing neighbours is enough: if each of the 13 pairs rises strictly, all 14 ids are in
    // order.
    for (size_t i = 1; i < made.size(); ++i)
        EXPECT_LT(made[i - 1].id, made[i].id) << made[i - 1].name << " is made before " << made[i].name;
    const std::vector<ISystem*>& listed = Application::Instance()->systems.Listed();
    // The table above has 14 systems, but the list starts at Factory, the fourth of them. Factory
    // to StateMap makes 11; the event handler, the dependency system and the random generator are
    // made earlier and are not listed.
    ASSERT_EQ(listed.size(), 11u) << "the menu system joins the list when the application initialises";
    EXPECT_EQ(listed.front(), Factory::Instance());
    EXPECT_EQ(listed.back(), StateMap::Instance());
    Application::Destroy();
    EXPECT_FALSE(AnyEngineSystemExists()) << "a system outlived the application";
    EXPECT_FALSE(Application::Exists());
}

} // namespace Testing
