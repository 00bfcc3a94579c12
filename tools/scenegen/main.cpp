// Writes the playground scene: scenegen [output path], default ./data/Scenes/Playground.xml.
#include "Playground.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/window/WindowManager.h"
#include "engine/objects/Factory.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    using namespace Engine;
    if (argc > 2)
    {
        std::fprintf(stderr, "usage: scenegen [output.xml]\n");
        return 2;
    }
    // The default is relative to the working directory, so a run without an argument depends on
    // where it is started.
    const std::string output = argc == 2 ? argv[1] : "./data/Scenes/Playground.xml";
    Console::SetEcho(false);
    // The test platform goes in first, so the application and its main window are created with it
    // already in place.
    Platform::Install(std::make_unique<TestPlatform>(TestPlatform::Graphics::OpenGL));
    Application::Create();
    WindowManager::Instance()->CreateMainWindow();
    Application::Start(nullptr);
    SceneGen::BuildPlayground();
    // The result is kept, not acted on at once, so a failed save still goes through Finish and
    // turns the echo back on before exiting with 1.
    const bool saved = Factory::Instance()->SaveScene(output);
    Application::Finish();
    Console::SetEcho(true);
    if (!saved)
    {
        std::fprintf(stderr, "scenegen: %s could not be written\n", output.c_str());
        return 1;
    }
    return 0;
}
