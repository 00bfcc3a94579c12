#include "support/AppTest.h"

#include "engine/core/Console.h"
#include "engine/window/WindowManager.h"
#include "engine/objects/Factory.h"
#include "engine/platform/Platform.h"

namespace Testing
{

void AppTest::SetUp()
{
    scratch = std::make_unique<ScratchDirectory>();
    auto backend = std::make_unique<Engine::TestPlatform>();
    platform = backend.get();
    Engine::Platform::Install(std::move(backend));
    Engine::Console::BeginCapture();
    Engine::WindowManager::Instance()->CreateMainWindow();
    app = Engine::Application::Start(nullptr);
    Engine::Factory::Instance()->RegisterCreator<Scripted>();
    Scripted::hook = nullptr;
}

void AppTest::TearDown()
{
    Scripted::hook = nullptr;
    Engine::Application::Finish();
    Engine::Console::EndCapture();
    Engine::Platform::Install(nullptr);
    scratch.reset();
}

void AppTest::Run()
{
    app->Run();
    log = Engine::Console::Captured();
}

std::string AppTest::WriteScene(const std::string& file, const std::string& spaces)
{
    return scratch->Write(file,
                          "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources>"
                          "<Spaces>" +
                              spaces + "</Spaces></root>");
}

} // namespace Testing
