/*
 * Checks where the game looks for its data folder and where it writes the player's files. One test
 * asks for the list of candidate folders directly; the others build small folder trees, place the
 * real executable in them, start it from some working folder and stop it with a signal. They then
 * judge it by its output, its exit status and the files it left behind.
 */
#include "GameProcess.h"
#include "support/TextCount.h"

#include "engine/app/DataFolder.h"
#include "engine/serialization/XMLSerializer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace Testing
{

namespace
{

// Gives each test a fresh temporary tree, removed afterwards, with an empty folder "elsewhere" to
// start the game from when it must not find data in its working folder.
class DataFolderTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // writable buffer.
        std::string pattern = (fs::temp_directory_path() / "oremba-folders-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Symbolic links in the temporary path are resolved, so that it can match the paths that
        // the game prints.
        root = fs::canonical(pattern);
        fs::create_directory(root / "elsewhere");
    }
    void TearDown() override { fs::remove_all(root); }

    // The game's executable placed at `relative` under the test folder (a second name for the same
    // file, so that the game sees itself there).
    std::string PlaceExecutable(const std::string& relative) const
    {
        const fs::path target = root / relative;
        fs::create_directories(target.parent_path());
        std::error_code error;
        // A symbolic link would not do, since resolving it leads back to the original executable.
        // A hard link cannot cross file systems, so on an error the file is copied instead.
        fs::create_hard_link(GameProcess::ExecutablePath(), target, error);
        if (error)
            fs::copy_file(GameProcess::ExecutablePath(), target);
        return target.string();
    }

    fs::path root;
};

// Gives 0 when the settings file does not load, so a test that expects another number also proves
// that the file was there and readable.
uint32_t FeathersIn(const fs::path& settings)
{
    Engine::XMLSerializer reader(Engine::ISerializer::Reading);
    uint32_t feathers = 0;
    if (reader.LoadFile(settings.c_str()))
        reader.ReadUnsigned("Feethers", &feathers);
    return feathers;
}

} // namespace

TEST(DataFolderCandidates, TheWorkingFolderFirstThenBesideTheExecutableAndAbove)
{
    using Engine::DataFolder;
    // The working folder comes first, then the executable's folder, then the one above it. In the
    // second call the folder above, /opt/oremba, is already the working folder and is not listed
    // again. An empty executable folder adds nothing.
    EXPECT_EQ(DataFolder::Candidates("/home/p", "/opt/oremba/build"),
              (std::vector<std::string>{"/home/p", "/opt/oremba/build", "/opt/oremba"}));
    EXPECT_EQ(DataFolder::Candidates("/opt/oremba", "/opt/oremba/build"),
              (std::vector<std::string>{"/opt/oremba", "/opt/oremba/build"}))
        << "a folder is tried once";
    EXPECT_EQ(DataFolder::Candidates("/home/p", ""), (std::vector<std::string>{"/home/p"}));
}

// Started from another folder, the game finds its data where the repository keeps it (above the
// build folder) or right beside it, plays, and writes its saves there.
TEST_F(DataFolderTest, StartedFromAnotherFolderTheGameFindsItsDataBesideItself)
{
    // In the first layout the data lies one folder above the executable, in the second right
    // beside it.
    const struct
    {
        const char* executable;
        const char* dataIn;
    } layouts[] = {{"repository/build/oremba", "repository"}, {"flat/oremba", "flat"}};
    // The games are started together and checked afterwards, so that their start-up times overlap
    // instead of adding up.
    std::vector<std::unique_ptr<GameProcess>> games;
    for (const auto& layout : layouts)
    {
        GameProcess::CopyData((root / layout.dataIn).string());
        games.push_back(
            std::make_unique<GameProcess>((root / "elsewhere").string(), PlaceExecutable(layout.executable)));
    }
    for (size_t i = 0; i < games.size(); ++i)
    {
        GameProcess& game = *games[i];
        // The signal is sent once this text shows that the game has begun creating its scene's
        // objects; a game stopped earlier might have no scene to save.
        ASSERT_TRUE(game.WaitForOutput("Initializing GameObject")) << layouts[i].executable << ":\n"
                                                                   << game.Output();
        game.Signal(SIGTERM);
        // SIGTERM counts as an orderly quit: the game handles it, saves, and exits with 0 rather
        // than dying from the signal.
        EXPECT_EQ(game.WaitForExit(), 0) << game.Output().substr(0, 4000);
        EXPECT_EQ(Occurrences(game.Output(), "ERROR:"), 0u) << game.Output().substr(0, 4000);
        EXPECT_NE(game.Output().find("Reading the game's data from " + (root / layouts[i].dataIn).string() +
                                     "/data"),
                  std::string::npos);
        EXPECT_TRUE(fs::exists(root / layouts[i].dataIn / "data/Scenes/Scene_backup.xml"))
            << "the saves go beside the data";
        // A data folder here would mean that something was written relative to the working folder.
        EXPECT_FALSE(fs::exists(root / "elsewhere/data"));
    }
}

// An installed game (data below "../share/games/oremba" from the executable), and a data folder the
// player cannot write, keep every file the game writes in the player folder under XDG_DATA_HOME, and
// leave the data folder as it was; the settings a player left in the data folder are read all the same.
TEST_F(DataFolderTest, InstalledOrReadOnlyTheGameWritesThePlayersFilesInTheirHome)
{
    // The first layout moves the player's files because of where the data lies, although the
    // folder is writable; the second does so because of the permissions alone.
    const struct
    {
        const char* name;
        const char* executable;
        const char* dataIn;
        bool readOnly;
    } layouts[] = {
        {"installed", "usr/games/oremba", "usr/share/games/oremba", false},
        {"read-only", "ro/build/oremba", "ro", true},
    };
    for (const auto& layout : layouts)
    {
        const fs::path data = root / layout.dataIn / "data";
        const fs::path home = root / (std::string("home-") + layout.name);
        GameProcess::CopyData((root / layout.dataIn).string());
        const std::string executable = PlaceExecutable(layout.executable);
        // The 7 serves as a marker: the home folder starts out without settings, so finding 7
        // there at the end shows that the value came from this file.
        std::ofstream(data / "Scenes/game_config.xml") << "<root>\n    <Feethers value=\"7\"/>\n</root>\n";
        // Creating, renaming or removing a file needs write permission on its folder, so taking it
        // from the two folders is enough; the files themselves are left alone.
        if (layout.readOnly)
            for (const fs::path& folder : {data, data / "Scenes"})
                fs::permissions(folder,
                                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
        // A folder's time changes when an entry is added, removed or renamed in it, so this also
        // catches a temporary file that was deleted again. It is taken after the settings file
        // above was written.
        const auto before = fs::last_write_time(data / "Scenes");

        // The game inherits the variable when it is started. It is unset right after, so that it
        // does not reach games started later from this process.
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        GameProcess game((root / "elsewhere").string(), executable);
        unsetenv("XDG_DATA_HOME");
        ASSERT_TRUE(game.WaitForOutput("Initializing GameObject")) << layout.name << ":\n" << game.Output();
        game.Signal(SIGTERM);
        EXPECT_EQ(game.WaitForExit(), 0) << layout.name << ":\n" << game.Output().substr(0, 4000);
        // The permission is given back before the checks, because TearDown could not delete the
        // contents of folders without it.
        for (const fs::path& folder : {data, data / "Scenes"})
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);

        const std::string line = "Reading the game's data from " + (root / layout.dataIn).string() +
                                 "/data; the player's files are in " + (home / "oremba").string();
        EXPECT_NE(game.Output().find(line), std::string::npos) << layout.name << ":\n" << game.Output();
        for (const char* written :
             {"Scenes/Scene_backup.xml", "Scenes/game_config.xml", "Scenes/game_config.xml.bak"})
            EXPECT_TRUE(fs::is_regular_file(home / "oremba" / written)) << layout.name << ": " << written;
        // The settings file itself is missing from this list because the test put it there.
        for (const char* written : {"Scenes/Scene_backup.xml", "Scenes/game_config.xml.bak"})
            EXPECT_FALSE(fs::exists(data / written))
                << layout.name << ": " << written << " in the data folder";
        EXPECT_EQ(FeathersIn(home / "oremba/Scenes/game_config.xml"), 7u)
            << layout.name << ": the data folder's settings were read and kept";
        EXPECT_EQ(fs::last_write_time(data / "Scenes"), before)
            << layout.name << ": nothing new in the data folder";
        EXPECT_FALSE(fs::exists(root / "elsewhere/data"));
    }
}

// Without data, or without its shaders, one message says what is missing and where the game looked;
// the game then ends with status 1 (the message is answered here by ending it with a signal).
TEST_F(DataFolderTest, WithoutDataOrShadersOneMessageAndStatusOne)
{
    // This executable has no data beside it or above it, so a case finds some only through its
    // working folder.
    const std::string lonely = PlaceExecutable("lonely/build/oremba");
    GameProcess::CopyData((root / "noshaders").string());
    // This removes a single entry and does not descend, so it relies on Shaders being a link or an
    // empty folder; on a full one it would throw.
    fs::remove(root / "noshaders/data/Shaders");
    const struct
    {
        const char* name;
        fs::path workingFolder;
        std::string executable;
        std::vector<std::string> named;
    } cases[] = {
        {"no data anywhere",
         root / "elsewhere",
         lonely,
         {"Looked for it in:", (root / "elsewhere/data").string(), (root / "lonely/build/data").string(),
          (root / "lonely/data").string()}},
        {"no shaders", root / "noshaders", lonely, {(root / "noshaders/data/Shaders").string()}},
    };
    for (const auto& c : cases)
    {
        GameProcess game(c.workingFolder.string(), c.executable);
        ASSERT_TRUE(game.WaitForOutput("ERROR: ")) << c.name << ":\n" << game.Output();
        game.WaitForOutput("\n", 5.0);
        game.Signal(SIGTERM);
        EXPECT_EQ(game.WaitForExit(), 1) << c.name << ":\n" << game.Output();
        // Counting the marker catches a second complaint, such as one from a later start-up step
        // that ran on without the data.
        EXPECT_EQ(Occurrences(game.Output(), "ERROR:"), 1u) << c.name << ": one message\n" << game.Output();
        for (const std::string& part : c.named)
            EXPECT_NE(game.Output().find(part), std::string::npos) << c.name << ": names " << part << "\n"
                                                                   << game.Output();
    }
}

} // namespace Testing
