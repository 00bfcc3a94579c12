/*
 * Starts the whole application on the test backend for each test, runs its scene loop on scenes
 * written to a scratch folder, and takes everything down in reverse order.
 */
#include "support/AppTest.h"
#include "support/TestBackend.h"

#include "engine/core/Console.h"
#include "engine/window/WindowManager.h"
#include "engine/objects/Factory.h"
#include "engine/platform/Platform.h"

namespace Testing
{

void AppTest::SetUp()
{
    scratch = std::make_unique<ScratchDirectory>();
    platform = TestBackend::Install();
    app = Engine::Application::Start(nullptr);
    // Scene files name Testing::Scripted, so its creator must be registered before Run reads one.
    Engine::Factory::Instance()->RegisterCreator<Scripted>();
    Scripted::hook = nullptr;
}

void AppTest::TearDown()
{
    // The hook is static and would outlive the test, along with any locals it captured by
    // reference.
    Scripted::hook = nullptr;
    Engine::Application::Finish();
    TestBackend::Remove();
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

std::string AppTest::ScriptedSpace(const std::string& name)
{
    return "<Engine::Space><Name value=\"" + name +
           "\"/><Children><Engine::GameObject><Name value=\"Driver\"/>"
           "<Components><Testing::Scripted/></Components></Engine::GameObject></Children></Engine::Space>";
}

} // namespace Testing
