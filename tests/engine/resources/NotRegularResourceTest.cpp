#include "support/GLSceneTest.h"
#include "support/PipeWatchdog.h"

#include "engine/core/Console.h"
#include "engine/resources/ResourceManager.h"

#include <filesystem>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

// Every kind of resource file, with a named pipe or a folder in its place: refused at once with a
// line naming it, and the load goes on as for a missing file.
TEST_F(GLSceneTest, ResourceFilesThatAreNotRegularFilesAreRefusedWithoutWaiting)
{
    const char* extensions[] = {".png", ".jpg", ".vertex", ".fragment", ".program", ".mesh", ".viewport"};
    std::vector<std::string> pipes;
    std::vector<std::string> folders;
    for (const char* extension : extensions)
    {
        pipes.push_back(std::string("./pipe") + extension);
        folders.push_back(std::string("./folder") + extension);
        fs::create_directory(folders.back());
    }
    PipeWatchdog watchdog(pipes);
    for (const std::vector<std::string>* paths : {&pipes, &folders})
        for (const std::string& path : *paths)
        {
            Console::BeginCapture();
            ResourceManager::Instance()->Load(path);
            const std::string log = Console::EndCapture();
            EXPECT_NE(log.find(path + " is not a regular file"), std::string::npos) << path << ":\n" << log;
        }
    EXPECT_EQ(watchdog.Stop(), 0) << "a loader waited on a pipe until the watchdog freed it";
}

} // namespace Testing
