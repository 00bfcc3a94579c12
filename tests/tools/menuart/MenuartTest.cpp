// The committed menu textures are the menu art tool's output: running it again must give the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// MENUART_EXECUTABLE names the menuart program (set by tools/menuart/CMakeLists.txt when FreeType and the
// font are installed; without them the tool is not built and there is nothing to compare).

namespace fs = std::filesystem;

namespace
{

[[maybe_unused]] std::vector<unsigned char> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(MenuartOutput, MatchesTheCommittedMenuTexturesByteForByte)
{
#ifndef MENUART_EXECUTABLE
    GTEST_SKIP() << "menuart is not built here (it needs libfreetype-dev and fonts-dejavu-core)";
#else
    std::string pattern = (fs::temp_directory_path() / "menuart_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const std::string command =
        std::string("'") + MENUART_EXECUTABLE + "' '" + folder.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << "menuart failed";
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const fs::path relative = fs::relative(entry.path(), folder);
        const fs::path committed = fs::path("./data") / relative;
        ASSERT_TRUE(fs::is_regular_file(committed)) << relative << " is generated but not committed";
        EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(committed))
            << relative
            << " differs from the tool's output: regenerate with `make assets` and commit the result";
    }
    EXPECT_GE(files, 20u) << "every menu texture is written";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
#endif
}

} // namespace
