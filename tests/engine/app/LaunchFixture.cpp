#include "LaunchFixture.h"

#include "engine/app/Launch.h"
#include "engine/core/Console.h"
#include "engine/objects/Factory.h"
#include "engine/platform/Platform.h"
#include "engine/window/WindowManager.h"

namespace Testing
{

void LaunchFixture::SetUp()
{
    scratch = std::make_unique<ScratchDirectory>();
}

void LaunchFixture::TearDown()
{
    Engine::Platform::Install(nullptr);
    scratch.reset();
}

LaunchFixture::Outcome LaunchFixture::RunGame(const std::vector<std::string>& arguments,
                                              const std::function<void(Engine::TestPlatform&)>& script,
                                              const std::function<void(Engine::TestPlatform&)>& hook,
                                              Engine::TestPlatform::Graphics graphics,
                                              const std::function<void()>& beforePrepare)
{
    Outcome outcome;
    const Engine::CommandLine options = Engine::CommandLine::Parse(arguments);
    EXPECT_EQ(options.action, Engine::CommandLine::Action::Run) << options.error;
    Engine::Platform::Install(nullptr);
    auto backend = std::make_unique<Engine::TestPlatform>(graphics);
    Engine::TestPlatform* platform = backend.get();
    outcome.platform = platform;
    if (script)
        script(*platform);
    Engine::Console::BeginCapture();
    Engine::Application::Create();
    {
        Engine::Launch launch(options);
        if (beforePrepare)
            beforePrepare();
        outcome.prepared = launch.Prepare(std::move(backend));
        if (outcome.prepared)
        {
            Engine::WindowManager::Instance()->CreateMainWindow();
            Engine::Application* app = Engine::Application::Start(nullptr);
            Engine::Factory::Instance()->RegisterCreator<Scripted>();
            int status = -1;
            {
                // A logic component is updated from its construction on, attached or not.
                Scripted driver;
                driver.SetEnabled(true);
                Scripted::hook = [&](Scripted&)
                {
                    if (hook)
                        hook(*platform);
                };
                status = app->Run();
                Scripted::hook = nullptr;
            }
            Engine::Application::Finish();
            outcome.status = launch.Finish(status);
        }
        else
        {
            Engine::Application::Destroy();
            outcome.status = launch.Status();
        }
    }
    outcome.log = Engine::Console::Captured();
    Engine::Console::EndCapture();
    Engine::Platform::Install(nullptr);
    outcome.platform = nullptr;
    return outcome;
}

std::string LaunchFixture::PoseHashOf(const std::string& log)
{
    const size_t at = log.rfind("Pose hash: ");
    if (at == std::string::npos)
        return {};
    return log.substr(at, log.find('\n', at) - at);
}

} // namespace Testing
