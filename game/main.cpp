#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/DataFolder.h"
#include "engine/app/Launch.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/MenuManager.h"

#include <filesystem>
#include <memory>

int main(int argc, char** argv)
{
    using namespace Engine;
    CommandLine options = CommandLine::Parse(argc, argv);
    if (const int status = options.Report(); status >= 0)
        return status;
    // Started outside the game's folder, the files named on the command line stay where they were given.
    if (!std::filesystem::is_directory("data"))
        options.MakePathsAbsolute();
    Launch launch(options);
    if (!launch.Prepare(std::make_unique<SdlPlatform>()))
        return launch.Status();
    if (!DataFolder::Enter())
        return 1;
    WindowManager::Instance()->CreateMainWindow();
    return launch.Finish(Application::Main(Game::MenuManager::Instance()));
}
