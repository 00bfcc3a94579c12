#include "engine/core/PlayerFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace Testing
{

namespace
{

class PlayerFilesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "oremba-player-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        Engine::PlayerFiles::UseFolder("");
        fs::remove_all(root);
    }
    fs::path root;
};

} // namespace

TEST(PlayerFilesHome, XdgDataHomeWhenAbsoluteElseBelowHome)
{
    using Engine::PlayerFiles;
    const struct
    {
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/x/share", "/home/p", "/x/share/oremba"},
        {nullptr, "/home/p", "/home/p/.local/share/oremba"},
        {"", "/home/p", "/home/p/.local/share/oremba"},
        {"relative/share", "/home/p", "/home/p/.local/share/oremba"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerFiles::HomeFolder(c.xdg, c.home), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
}

// Every name the game writes below "./data/" keeps its name below the player folder; any other path
// (a replay the player named, an absolute path) is left alone, and without a player folder nothing moves.
TEST_F(PlayerFilesTest, DataNamesMapBelowThePlayerFolderAndNothingElseMoves)
{
    using Engine::PlayerFiles;
    const std::string home = (root / "home").string();
    const struct
    {
        const char* path;
        std::string mapped;
    } cases[] = {
        {"./data/Scenes/game_config.xml", home + "/Scenes/game_config.xml"},
        {"./data/Scenes/game_config.xml.bak", home + "/Scenes/game_config.xml.bak"},
        {"./data/Scenes/checkpoint_save.xml", home + "/Scenes/checkpoint_save.xml"},
        {"data/Scenes/Scene_backup.xml", home + "/Scenes/Scene_backup.xml"},
        {"./data/Scenes", home + "/Scenes"},
        {"./data/Screenshots/", home + "/Screenshots/"},
        {"/tmp/run.replay", "/tmp/run.replay"},
        {"run.replay", "run.replay"},
        {"./database/x.xml", "./database/x.xml"},
    };
    for (const auto& c : cases)
    {
        PlayerFiles::UseFolder("");
        EXPECT_EQ(PlayerFiles::Map(c.path), c.path) << "no player folder: " << c.path;
        PlayerFiles::UseFolder(home + "/");
        EXPECT_EQ(PlayerFiles::Map(c.path), c.mapped) << c.path;
    }
}

// Reading takes the player's copy when there is one and the data folder's otherwise, so the settings of
// a player who ran the game from its data folder are still found; writing makes the folder it needs.
TEST_F(PlayerFilesTest, ReadsThePlayersCopyFirstAndWritesMakeTheirFolder)
{
    using Engine::PlayerFiles;
    const fs::path home = root / "home";
    PlayerFiles::UseFolder(home.string());
    const std::string settings = "./data/Scenes/game_config.xml";
    const std::string config = "./data/Scenes/DoesNotExist.xml";

    EXPECT_EQ(PlayerFiles::ForReading(settings), settings) << "no copy in the player folder yet";
    EXPECT_FALSE(fs::exists(home)) << "reading makes nothing";

    const std::string written = PlayerFiles::ForWriting(settings);
    EXPECT_EQ(written, (home / "Scenes/game_config.xml").string());
    EXPECT_TRUE(fs::is_directory(home / "Scenes"));
    std::ofstream(written) << "<root/>";
    EXPECT_EQ(PlayerFiles::ForReading(settings), written);
    EXPECT_EQ(PlayerFiles::ForReading(config), config);
}

} // namespace Testing
