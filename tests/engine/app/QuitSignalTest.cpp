#include "GameProcess.h"

#include "engine/serialization/XMLSerializer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace Testing
{

namespace
{

struct SignalCase
{
    const char* name;
    int signal;
    bool duringMessageBox;
    /// Signals the game was started ignoring.
    std::vector<int> ignored;
};

class QuitSignalTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "oremba-signals-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        ASSERT_TRUE(fs::exists(GameProcess::ExecutablePath())) << GameProcess::ExecutablePath();
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

bool Parses(const fs::path& file)
{
    Engine::XMLSerializer reader(Engine::XMLSerializer::Reading);
    return reader.LoadFile(file.c_str());
}

} // namespace

// A player closes the terminal (SIGHUP), the session ends (SIGTERM) or Ctrl+C is pressed (SIGINT): the
// game quits as Alt+F4 would, with the backup and the settings written, also while a message box
// waits for the player. The games run side by side, each in its own folder.
TEST_F(QuitSignalTest, HangupTerminateAndInterruptQuitWithTheFilesWritten)
{
    const SignalCase cases[] = {
        {"SIGHUP", SIGHUP, false, {}},
        {"SIGTERM", SIGTERM, false, {}},
        {"SIGINT", SIGINT, false, {}},
        {"SIGTERM during a message box", SIGTERM, true, {}},
        {"SIGHUP during a message box", SIGHUP, true, {}},
        // A shell without job control (a script, `make run &`) starts background commands ignoring
        // SIGINT and SIGQUIT: Ctrl+C and `kill -INT` still quit the game.
        {"SIGINT started in the background of a script", SIGINT, false, {SIGINT, SIGQUIT}},
    };
    std::vector<std::unique_ptr<GameProcess>> games;
    std::vector<fs::path> folders;
    for (const SignalCase& c : cases)
    {
        folders.push_back(root / std::to_string(folders.size()));
        GameProcess::CopyData(folders.back().string());
        // A damaged first scene stops the game at its message box.
        if (c.duringMessageBox)
            std::ofstream(folders.back() / "data/Scenes/Intro.xml", std::ios::trunc) << "<root><Spaces>";
        else // a level-sized first scene, so that the backup shows it was saved whole
            fs::copy_file(folders.back() / "data/Scenes/Playground.xml", folders.back() / "data/Scenes/Intro.xml",
                          fs::copy_options::overwrite_existing);
        games.push_back(
            std::make_unique<GameProcess>(folders.back().string(), GameProcess::ExecutablePath(),
                                          std::vector<std::string>{}, c.ignored));
    }
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const SignalCase& c = cases[i];
        GameProcess& game = *games[i];
        // Text reaches the output once a frame has run; a box's text just before it shows.
        const char* running = c.duringMessageBox ? "ERROR: No valid XML format!" : "Initializing GameObject";
        ASSERT_TRUE(game.WaitForOutput(running)) << c.name << ": the game never got going:\n"
                                                 << game.Output();
        game.Signal(c.signal);
    }
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const SignalCase& c = cases[i];
        GameProcess& game = *games[i];
        EXPECT_EQ(game.WaitForExit(), 0) << c.name << ":\n" << game.Output().substr(0, 4000);
        const fs::path scenes = folders[i] / "data/Scenes";
        EXPECT_TRUE(Parses(scenes / "game_config.xml")) << c.name << ": the settings were written";
        if (!c.duringMessageBox)
        {
            EXPECT_TRUE(Parses(scenes / "Scene_backup.xml")) << c.name << ": the backup was written";
            EXPECT_GT(fs::file_size(scenes / "Scene_backup.xml"), 30000u)
                << c.name << ": of the level that ran";
        }
    }
}

} // namespace Testing
