// The committed default textures are the art generator's output: running it again must give the same bytes,
// and every file must fit the way the engine samples it.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef ARTGEN_EXECUTABLE
#error "ARTGEN_EXECUTABLE must name the artgen program (set by tools/artgen/CMakeLists.txt)"
#endif

namespace fs = std::filesystem;

namespace
{

// Stream buffer iterators copy raw bytes without skipping whitespace. A file that cannot be opened
// gives an empty vector, so existence has to be checked separately: two unreadable files would
// compare equal.
std::vector<unsigned char> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder
{
  public:
    TempFolder()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and holds the real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "artgen_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path = pattern;
    }
    ~TempFolder()
    {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Each object removes its folder when destroyed; a copy would delete it while the other still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path path;
};

// Exit status of the generator run with the given arguments (already quoted), its output kept quiet.
int RunArtgen(const std::string& arguments)
{
    std::string command = "'";
    command += ARTGEN_EXECUTABLE;
    command += "' ";
    command += arguments;
    command += " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code, so it has to be unpacked. Anything but a
    // normal exit becomes -1, which matches none of the codes the tests expect (0, 1 and 2).
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep spaces and other shell characters in the path literal; the path itself must
// not contain a single quote.
std::string Quote(const fs::path& path)
{
    std::string quoted = "'";
    quoted += path.string();
    quoted += "'";
    return quoted;
}

// Every regular file below root, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file())
        {
            // The relative name can be appended to the output folder and to the committed one
            // alike, which is how the byte comparison pairs the files.
            files.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return files;
}

// A decoded image with four bytes per texel, rows from top to bottom. `channels` is the count
// stored in the file and can differ from those four, which lets a test notice a missing alpha
// channel.
struct Pixels
{
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* At(int x, int y) const
    {
        // Byte offset of a texel: in an image 128 wide, (3, 2) is at (2 * 128 + 3) * 4 = 1036, and
        // its alpha three bytes further. The cast makes the arithmetic run in size_t instead of
        // int. Coordinates are not checked.
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

Pixels Decode(const fs::path& path)
{
    Pixels p;
    // The final 4 asks for RGBA whatever the file holds, while p.channels still receives the
    // file's own count. On failure the result is null and rgba stays empty, which is what callers
    // test for.
    unsigned char* data = stbi_load(path.string().c_str(), &p.width, &p.height, &p.channels, 4);
    if (data != nullptr)
    {
        p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

// The output of one generator run, shared by the tests that only read it.
class ArtgenOutput : public ::testing::Test
{
  protected:
    // Runs once before the first test of the suite. The exit status is only stored here; the tests
    // assert on it themselves, so a failed run is reported in each of them before any file is
    // read.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempFolder>();
        status = RunArtgen(Quote(folder->path));
    }
    // Deletes the output folder as soon as the suite ends instead of leaving it to static
    // destruction.
    static void TearDownTestSuite() { folder.reset(); }

    static std::unique_ptr<TempFolder> folder;
    static int status;
};

std::unique_ptr<TempFolder> ArtgenOutput::folder;
// Starts as a failure, so the status check cannot pass unless the generator ran.
int ArtgenOutput::status = -1;

// Relative to the working directory, so the tests must be started from the folder that holds data.
const fs::path Committed = "./data";

} // namespace

TEST_F(ArtgenOutput, MatchesTheCommittedFilesByteForByte)
{
    ASSERT_EQ(status, 0) << "artgen failed";
    const std::set<std::string> files = FilesBelow(folder->path);
    // Without this check an empty output would pass, as the loop below would compare nothing.
    ASSERT_FALSE(files.empty()) << "artgen wrote nothing";
    for (const std::string& file : files)
    {
        ASSERT_TRUE(fs::is_regular_file(Committed / file)) << file << " is generated but not committed";
        // Comparing inside EXPECT_TRUE keeps the raw bytes of both images out of the failure
        // message. The loop follows the generated files, so a committed file that the generator
        // does not write goes unnoticed.
        EXPECT_TRUE(ReadBytes(folder->path / file) == ReadBytes(Committed / file))
            << file
            << " differs from the generator's output: regenerate with `make assets` and commit the result";
    }
}

// Every texture the engine or the game loads by path, with the sheet layout it assumes.
struct Expected
{
    const char* path;
    int columns;
    int rows;
};

// Paths are relative to the output folder. Two tests read this table: one checks that the sheet
// divides into whole square cells, the other that frames keep off the cell edges. A 1 by 1 entry
// is a plain texture and is exempt from both checks.
const Expected ExpectedTextures[] = {
    {"Textures/Basic.png", 1, 1},
    {"Textures/UI/UI_Rigid.png", 1, 1},
    {"Textures/UI/UI_Bouncy.png", 1, 1},
    {"Textures/UI/UI_Chain.png", 1, 1},
    {"Textures/UI/UI_Cross.png", 1, 1},
    {"Textures/UI/UI_RigidClick.png", 1, 1},
    {"Textures/UI/UI_BouncyClick.png", 1, 1},
    {"Textures/UI/UI_ChainClick.png", 1, 1},
    {"Textures/UI/UI_CrossClick.png", 1, 1},
    {"Textures/UI/FX_RigidLine.png", 1, 1},
    {"Textures/UI/FX_BouncyLine.png", 1, 1},
    {"Textures/UI/FX_ChainLine.png", 1, 1},
    {"Textures/UI/FX_RigidLineActivated.png", 1, 1},
    {"Textures/UI/FX_BouncyLineActivated.png", 1, 1},
    {"Textures/UI/FX_ChainLineActivated.png", 1, 1},
    {"Textures/UI/FX_RigidLineContourADD.png", 1, 1},
    {"Textures/UI/FX_BouncyLineContourADD.png", 1, 1},
    {"Textures/UI/FX_ChainLine_ContourAdd.png", 1, 1},
    {"Textures/UI/CircleTextureRigid.png", 1, 1},
    {"Textures/UI/GlowSphere.png", 1, 1},
    {"Textures/MSC/OLD/1_MSC_M_BirdLT.png", 1, 1},
    {"Animations/3_plumas/FluteRun_SP_3.png", 4, 3},
    {"Textures/Idle.png", 4, 1},
    {"Textures/Run.png", 8, 1},
    {"Textures/Dance.png", 12, 1},
    {"Textures/Death.png", 9, 1},
    {"Textures/Cursor_rigid.png", 1, 1},
    {"Textures/Cursor_chain.png", 1, 1},
    {"Textures/Cursor_bouncy.png", 1, 1},
    {"Textures/UI/FX_BouncyLineDissolve_12fps.png", 6, 1},
    {"Textures/UI/NoDrawZone.png", 1, 1},
};

TEST_F(ArtgenOutput, WritesEveryTextureLoadedByPathAsRgbaWithWholeSquareCells)
{
    ASSERT_EQ(status, 0) << "artgen failed";
    for (const Expected& e : ExpectedTextures)
    {
        const Pixels p = Decode(folder->path / e.path);
        ASSERT_FALSE(p.rgba.empty()) << e.path << " is missing or not a readable image";
        EXPECT_EQ(p.channels, 4) << e.path << " must carry an alpha channel";
        if (e.columns * e.rows > 1)
        {
            // A 4 by 3 sheet of 512 by 384 passes: both remainders are 0, and 512 / 4 and 384 / 3
            // both give 128. The remainders are checked too because integer division would hide a
            // few spare pixels.
            EXPECT_EQ(p.width % e.columns, 0) << e.path << ": columns are not whole pixels";
            EXPECT_EQ(p.height % e.rows, 0) << e.path << ": rows are not whole pixels";
            EXPECT_EQ(p.width / e.columns, p.height / e.rows)
                << e.path << ": frames are drawn on square quads";
        }
    }
}

// Textures are sampled with a clamp to an opaque black border: anything touching the edge of a glow, an icon
// or a ribbon's long sides would show as a hard seam. (The chain link and the tiles touch their ends on
// purpose.)
TEST_F(ArtgenOutput, GlowsIconsAndRibbonEdgesFadeOutBeforeTheBorder)
{
    ASSERT_EQ(status, 0) << "artgen failed";
    struct Case
    {
        const char* path;
        bool sides; // left and right columns too, not only the top and bottom rows
    };
    const Case cases[] = {
        {"Textures/UI/UI_Rigid.png", true},
        {"Textures/UI/UI_CrossClick.png", true},
        {"Textures/UI/GlowSphere.png", true},
        {"Textures/UI/CircleTextureRigid.png", true},
        {"Textures/Cursor_bouncy.png", true},
        {"Textures/UI/FX_RigidLine.png", false},
        {"Textures/UI/FX_RigidLineContourADD.png", false},
        {"Textures/UI/FX_BouncyLine.png", false},
        {"Textures/UI/FX_BouncyLineContourADD.png", false},
        {"Textures/UI/FX_ChainLine_ContourAdd.png", false},
    };
    for (const Case& c : cases)
    {
        const Pixels p = Decode(folder->path / c.path);
        ASSERT_FALSE(p.rgba.empty()) << c.path;
        int opaque = 0;
        for (int x = 0; x < p.width; ++x)
        {
            // Counts any alpha above zero, however faint, in the top and bottom rows.
            opaque += (p.At(x, 0)[3] != 0) + (p.At(x, p.height - 1)[3] != 0);
        }
        // Ribbons skip this loop through the c.sides condition, since their ends may reach the
        // border. Corners are counted a second time here, which changes the number in the message
        // but not the verdict, as only 0 passes.
        for (int y = 0; c.sides && y < p.height; ++y)
        {
            opaque += (p.At(0, y)[3] != 0) + (p.At(p.width - 1, y)[3] != 0);
        }
        EXPECT_EQ(opaque, 0) << c.path << " has " << opaque << " visible texels on its border";
    }
}

// A frame touching its cell's edge would leak into the neighbouring frame when the sheet is sampled.
TEST_F(ArtgenOutput, SheetFramesStayInsideTheirCells)
{
    ASSERT_EQ(status, 0) << "artgen failed";
    for (const Expected& e : ExpectedTextures)
    {
        if (e.columns * e.rows == 1)
        {
            continue;
        }
        const Pixels p = Decode(folder->path / e.path);
        ASSERT_FALSE(p.rgba.empty()) << e.path;
        const int cellWidth = p.width / e.columns;
        const int cellHeight = p.height / e.rows;
        int touching = 0;
        for (int y = 0; y < p.height; ++y)
        {
            for (int x = 0; x < p.width; ++x)
            {
                // Position inside the cell: with cells 128 wide, x = 127 gives 127 and x = 128
                // gives 0, so the texels on both sides of a boundary count as edges. The outer
                // border of the sheet is covered as well.
                const int cx = x % cellWidth;
                const int cy = y % cellHeight;
                const bool edge = cx == 0 || cy == 0 || cx == cellWidth - 1 || cy == cellHeight - 1;
                touching += edge && p.At(x, y)[3] != 0;
            }
        }
        EXPECT_EQ(touching, 0) << e.path << " has " << touching << " visible texels on cell edges";
    }
}

// The contour glows are added on top of the preview: their colour must vanish where they are transparent.
TEST_F(ArtgenOutput, AdditiveContoursAreBlackWhereTransparent)
{
    ASSERT_EQ(status, 0) << "artgen failed";
    for (const char* path :
         {"Textures/UI/FX_RigidLineContourADD.png", "Textures/UI/FX_BouncyLineContourADD.png",
          "Textures/UI/FX_ChainLine_ContourAdd.png"})
    {
        const Pixels p = Decode(folder->path / path);
        ASSERT_FALSE(p.rgba.empty()) << path;
        int brighterThanAlpha = 0;
        bool glows = false;
        for (int y = 0; y < p.height; ++y)
        {
            for (int x = 0; x < p.width; ++x)
            {
                const unsigned char* c = p.At(x, y);
                // Colour may exceed alpha by one step, to allow for rounding: with alpha 40 a red
                // of 41 passes and 42 is counted. The sum is computed as int, so alpha 255 does
                // not wrap around.
                brighterThanAlpha += c[0] > c[3] + 1 || c[1] > c[3] + 1 || c[2] > c[3] + 1;
                // A fully transparent black image would pass the colour check, so at least one
                // texel must be more than half opaque.
                glows = glows || c[3] > 128;
            }
        }
        EXPECT_EQ(brighterThanAlpha, 0)
            << path << ": colour brighter than its alpha adds light where it is clear";
        EXPECT_TRUE(glows) << path << " never glows";
    }
}

TEST(ArtgenCommandLine, FailsCleanlyWhenTheOutputCannotBeWritten)
{
    TempFolder folder;
    const fs::path blocker = folder.path / "not_a_folder";
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the generator starts.
    std::ofstream(blocker) << "x";
    // No folder can be created below a regular file, so the generator has to fail. Exit code 1
    // stands for this failure, apart from the 2 expected for wrong arguments.
    EXPECT_EQ(RunArtgen(Quote(blocker / "data")), 1);
    EXPECT_TRUE(fs::is_regular_file(blocker)) << "the file in the way must be left alone";
}

TEST(ArtgenCommandLine, RejectsMoreThanOneArgument)
{
    TempFolder folder;
    EXPECT_EQ(RunArtgen(Quote(folder.path / "a") + " " + Quote(folder.path / "b")), 2);
    // The arguments must be rejected before anything is written, even to the first folder.
    EXPECT_FALSE(fs::exists(folder.path / "a"));
}
