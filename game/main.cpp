#include "engine/app/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/MenuManager.h"

#include <memory>

int main()
{
    using namespace Engine;
    Platform::Install(std::make_unique<SdlPlatform>());
    WindowManager::Instance()->CreateMainWindow();
    return Application::Main(Game::MenuManager::Instance());
}
