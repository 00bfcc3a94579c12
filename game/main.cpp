#include "engine/app/Application.h"
#include "engine/window/WindowManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/frontend/MenuManager.h"

#include <memory>

int main()
{
    using namespace Engine;
    Platform::Install(std::make_unique<SdlPlatform>());
    WindowManager::Instance()->CreateMainWindow();
    Application* application = Application::Instance();
    application->SetMenuSystem(Game::MenuManager::Instance());
    application->Initialize();
    application->Run();
    application->state = Application::ShuttingDown;
    application->ShutdownSystems();
    Application::Destroy();
    return 0;
}
