/*
 * Puts the engine up around a test and takes it down again. The platform goes in before the
 * application and its main window are made, and comes out only after the application is destroyed.
 * DestroyApplication can run before Remove, which then finds the systems already shut down.
 */
#include "support/TestBackend.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/platform/Platform.h"
#include "engine/window/WindowManager.h"

#include <memory>

using namespace Engine;

namespace Testing
{

TestPlatform* TestBackend::Install(TestPlatform::Graphics graphics)
{
    // The empty braces make an empty Wrapper, which the other overload takes as "install the
    // backend bare".
    return Install(graphics, {});
}

TestPlatform* TestBackend::Install(TestPlatform::Graphics graphics, const Wrapper& wrap)
{
    auto backend = std::make_unique<TestPlatform>(graphics);
    // Kept before the move gives the backend away; it stays valid only while the wrapper, or the
    // platform, keeps the backend alive.
    TestPlatform* platform = backend.get();
    if (wrap)
        Platform::Install(wrap(std::move(backend)));
    else
        Platform::Install(std::move(backend));
    Console::BeginCapture();
    if (!Application::Exists())
        Application::Create();
    WindowManager::Instance()->CreateMainWindow();
    return platform;
}

void TestBackend::Remove()
{
    // Whatever systems the test left go before the backend they may still talk to.
    Application::Destroy();
    Console::EndCapture();
    Platform::Install(nullptr);
}

void TestBackend::LoadRequestedScene()
{
    Scene* scene = Scene::Instance();
    scene->Load();
    for (size_t i = 0; i < scene->spaces.size(); ++i)
        scene->spaces[i]->Initialize();
}

void TestBackend::DestroyApplication()
{
    Application* app = Application::Instance();
    // Set first, so that whatever runs during ShutdownSystems already finds the application
    // shutting down.
    app->state = Application::ShuttingDown;
    app->ShutdownSystems();
    Application::Destroy();
}

} // namespace Testing
