#include "support/EngineTest.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Testing
{

ScratchDirectory::ScratchDirectory()
{
    previous = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "oremba-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch directory");
    path = pattern;
    const fs::path data = fs::path(previous) / "data";
    fs::create_directories(fs::path(path) / "data");
    if (fs::exists(data))
        for (const auto& entry : fs::directory_iterator(data))
        {
            // Scenes becomes a real folder of copies, because the engine writes there. The other
            // entries are links, so a write through one of them would reach the original data.
            const fs::path target = fs::path(path) / "data" / entry.path().filename();
            if (entry.path().filename() == "Scenes")
            {
                // The shipped scenes only: files the game writes (settings, backup, checkpoint) left by an
                // earlier run of the game must not become a test's starting state.
                fs::create_directories(target);
                for (const auto& scene : fs::directory_iterator(entry.path()))
                {
                    const std::string name = scene.path().filename().string();
                    // Also the settings' copies (".bak", ".broken"), what an interrupted save left, the
                    // sandbox's saved contraption and the reload sets a level writes while played.
                    const bool written = name == "game_config.xml" || name == "Scene_backup.xml" ||
                                         name == "checkpoint_save.xml" || name == "Sandbox_contraption.xml" ||
                                         name.find(".xml.") != std::string::npos ||
                                         name.ends_with("_reload_set");
                    // For example, "game_config.xml.bak" contains ".xml." and stays behind, while
                    // a plain "Level.xml" does not and is copied.
                    if (!written)
                        fs::copy(scene.path(), target / scene.path().filename(), fs::copy_options::recursive);
                }
            }
            else
                fs::create_directory_symlink(entry.path(), target);
        }
    fs::create_directories(fs::path(path) / "data" / "Scenes");
    fs::current_path(path);
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ignored;
    // The process leaves the folder before it is removed. Both calls take an error code because an
    // exception leaving a destructor would end the test program.
    fs::current_path(previous, ignored);
    fs::remove_all(path, ignored);
}

std::string ScratchDirectory::Write(const std::string& relative, const std::string& content) const
{
    const fs::path file = fs::path(path) / relative;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return "./" + relative;
}

std::string ScratchDirectory::Read(const std::string& file)
{
    // A file that is missing or empty gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void EngineTest::SetUp()
{
    scratch = new ScratchDirectory();
    auto backend = std::make_unique<Engine::TestPlatform>();
    platform = backend.get();
    Engine::Platform::Install(std::move(backend));
    Engine::Console::BeginCapture();
    // Every system, made as the game makes them; only these three start, as reading scenes needs.
    Engine::Application::Create();
    Engine::Factory::Instance()->Initialize();
    Engine::Scene::Instance()->Initialize();
    Engine::LogicManager::Instance()->Initialize();
}

void EngineTest::TearDown()
{
    // A test that ran a whole game to its end has already shut down and deleted the systems.
    if (Engine::Application::Exists())
    {
        Engine::Scene::Instance()->Shutdown();
        Engine::LogicManager::Instance()->Shutdown();
        Engine::Factory::Instance()->Shutdown();
        Engine::Application::Destroy();
    }
    Engine::Console::EndCapture();
    Engine::Platform::Install(nullptr);
    delete scratch;
    scratch = nullptr;
}

std::string EngineTest::Log() const
{
    return Engine::Console::Captured();
}

} // namespace Testing
