#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/DataFolder.h"
#include "engine/app/Launch.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StartUp.h"

#include <memory>

int main(int argc, char** argv)
{
    using namespace Engine;
    const CommandLine options = CommandLine::Parse(argc, argv);
    if (const int status = options.Report(); status >= 0)
        return status;
    Game::StartUp::Install();
    // Made before the game moves to its data folder: the files the options name are named from here.
    Launch launch(options);
    Platform::Install(std::make_unique<SdlPlatform>());
    if (!DataFolder::Enter())
        return 1;
    // Every system is made here, before anything asks for one, and goes when the application does.
    Application::Create();
    // The menu manager holds the player's progress, which a replay's header is checked against.
    auto menu = std::make_unique<Game::MenuManager>();
    if (!launch.Prepare(Platform::Release()))
    {
        menu.reset();
        Application::Destroy();
        return launch.Status();
    }
    WindowManager::Instance()->CreateMainWindow();
    return launch.Finish(Application::Main(std::move(menu)));
}
