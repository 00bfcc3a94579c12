#pragma once
#include "support/EngineTest.h"

#include "engine/app/Application.h"
#include "engine/logic/LogicComp.h"
#include "engine/platform/test/TestPlatform.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Testing
{

/// A logic component whose update runs the current test's hook; scene files place it by type name.
class Scripted : public Engine::LogicComp
{
    ENGINE_TYPE(Testing::Scripted, Engine::LogicComp)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void Update() override
    {
        if (hook)
            hook(*this);
    }
    static inline std::function<void(Scripted&)> hook;
};

/// The whole application over the headless test backend, in a scratch copy of the data folder.
class AppTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs the scene loop until the application quits (the test must script a quit).
    void Run();
    std::string WriteScene(const std::string& file, const std::string& spaces);
    /// A space named `name` holding one object, "Driver", whose Scripted component runs the hook.
    static std::string ScriptedSpace(const std::string& name);

    Engine::Application* app = nullptr;
    Engine::TestPlatform* platform = nullptr;
    std::unique_ptr<ScratchDirectory> scratch;
    std::string log;
};

} // namespace Testing
