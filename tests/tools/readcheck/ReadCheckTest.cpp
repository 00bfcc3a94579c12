// Every file of the engine and the game is read through the guarded reader: the read check passes on
// the source tree, and fails on each other way of opening a file for reading, naming the line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#ifndef READCHECK_EXECUTABLE
#error "READCHECK_EXECUTABLE must name the readcheck program (set by tools/readcheck/CMakeLists.txt)"
#endif

namespace fs = std::filesystem;

namespace
{

// What one run of the checker gave back, filled in by Check and compared by the tests below.
struct Result
{
    // Stays -1 if the pipe can't be opened or the program ends by a signal. Exit codes are never
    // negative, so -1 can't pass for a real one.
    int status = -1;
    std::string output;
};

Result Check(const fs::path& root)
{
    // Standard error is merged into the pipe, so messages on either stream end up in output. The
    // quotes keep a root with spaces as one argument.
    const std::string command = std::string(READCHECK_EXECUTABLE) + " '" + root.string() + "' 2>&1";
    Result result;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return result;
    char buffer[512];
    // A line longer than the buffer arrives in several pieces, and appending them restores it.
    // Reading to the end before closing lets the program finish writing.
    while (fgets(buffer, sizeof buffer, pipe.get()))
        result.output += buffer;
    // Closed by hand because the deleter would discard the exit status; release() keeps the
    // deleter from closing the pipe a second time.
    const int raw = pclose(pipe.release());
    // pclose returns a wait status, not the exit code: on Linux an exit code of 1 arrives as 256.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// A temporary source tree of seven files that must all pass, so a test can add one offending file
// and know that any failure comes from it.
class ScratchTree
{
  public:
    ScratchTree()
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and pattern then
        // holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "readcheck_test_XXXXXX").string();
        if (mkdtemp(pattern.data()))
            root = pattern;
        Write("engine/core/RegularFile.cpp", "const int fd = ::open(path, O_RDONLY | O_NONBLOCK);\n");
        // Defines a LoadFile in a file that includes tinyxml2, which must not be taken for a call
        // to tinyxml2's own.
        Write("engine/serialization/XMLSerializer.cpp",
              "#include <tinyxml2.h>\nbool XMLSerializer::LoadFile(const char* path)\n{\n"
              "    return RegularFile::Read(path, text) && document->Parse(text.data()) == 0;\n}\n");
        Write("engine/serialization/AtomicFile.cpp",
              "std::ofstream out(temporary);\nconst int fd = ::open(folder, O_RDONLY | O_DIRECTORY);\n"
              "const int w = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0644);\n");
        // Forbidden names inside a comment and a string literal, and a LoadFile call in a file
        // that doesn't include tinyxml2.
        Write("engine/objects/Scene.cpp",
              "// not an std::ifstream: reader.LoadFile reads through RegularFile\n"
              "if (!reader.LoadFile(nextPath.c_str()))\n"
              "    ShowError(\"fopen(\" + nextPath);\n");
        Write("engine/resources/Texture.cpp",
              "pixels = stbi_load_from_memory(bytes, size, &w, &h, &n, 4);\n");
        // Begins with the forbidden name mpg123_open, so matching by prefix alone would wrongly
        // report it.
        Write("engine/platform/openal/Mp3Decoder.cpp", "mpg123_open_handle(handle, this);\n");
        // The one read excused by a comment on the line above; it gives the "1 reads allowed" in
        // the expected summary.
        Write("engine/platform/sdl/QuitSignals.cpp",
              "// readcheck: allowed (a signal handler may not allocate)\n"
              "const int fd = ::open(childrenPath, O_RDONLY | O_CLOEXEC);\n");
    }
    ~ScratchTree()
    {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Write(const std::string& relative, const std::string& text) const
    {
        // An output stream doesn't create missing folders, so they have to exist first.
        fs::create_directories((root / relative).parent_path());
        // Replaces any earlier content. The temporary stream closes at the end of the statement,
        // so the text is on disk before Check runs.
        std::ofstream(root / relative) << text;
    }
    fs::path root;
};

} // namespace

TEST(ReadCheckTest, TheSourceTreeReadsEveryFileThroughTheGuardedReader)
{
    // The tests must be started from the root of the source tree.
    const Result result = Check(fs::current_path());
    EXPECT_EQ(result.status, 0) << result.output;
    // The leading space matters: without it "10 reads around" would match too.
    EXPECT_NE(result.output.find(" 0 reads around the guarded reader"), std::string::npos) << result.output;
}

TEST(ReadCheckTest, TheGuardedReaderWritersAndReadsFromMemoryPass)
{
    ScratchTree tree;
    const Result result = Check(tree.root);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(
                  "7 files checked, 1 reads allowed by a comment, 0 reads around the guarded reader"),
              std::string::npos)
        << result.output;
}

TEST(ReadCheckTest, EachOtherWayOfOpeningAFileForReadingFailsTheCheckAndIsNamed)
{
    struct Case
    {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"game/sandbox/Contraption.cpp", "\n    std::ifstream file(path, std::ios::binary);\n",
         "game/sandbox/Contraption.cpp:2: reads a file around the guarded reader (a C++ file stream)"},
        {"engine/app/Launch.cpp", "std::fstream in(path);\n",
         "engine/app/Launch.cpp:1: reads a file around the guarded reader (a C++ file stream)"},
        {"engine/app/Screenshot.cpp", "FILE* f = fopen(path.c_str(), \"rb\");\n",
         "engine/app/Screenshot.cpp:1: reads a file around the guarded reader (a C stream)"},
        {"engine/platform/ReplayFile.cpp", "const int fd = ::open(path.c_str(), O_RDONLY);\n",
         "engine/platform/ReplayFile.cpp:1: reads a file around the guarded reader (open(2) for reading)"},
        {"engine/resources/Texture.cpp", "pixels = stbi_load(path.c_str(), &w, &h, &n, 4);\n",
         "engine/resources/Texture.cpp:1: reads a file around the guarded reader (stb_image's file reader)"},
        {"engine/platform/openal/Mp3Decoder.cpp", "mpg123_open(handle, path.c_str());\n",
         "engine/platform/openal/Mp3Decoder.cpp:1: reads a file around the guarded reader (libmpg123's file "
         "reader)"},
        {"engine/platform/sdl/SdlGamepads.cpp", "SDL_RWops* rw = SDL_RWFromFile(path, \"rb\");\n",
         "engine/platform/sdl/SdlGamepads.cpp:1: reads a file around the guarded reader (SDL's file reader)"},
        {"engine/physics/XMLSerializerPhysics.cpp", "#include <tinyxml2.h>\ndocument.LoadFile(path);\n",
         "engine/physics/XMLSerializerPhysics.cpp:2: reads a file around the guarded reader (tinyxml2's file "
         "reader)"},
    };
    for (const Case& c : cases)
    {
        // A new tree for each case, so that offending files don't add up and the count stays at 1.
        ScratchTree tree;
        tree.Write(c.file, c.text);
        const Result result = Check(tree.root);
        // Exactly 1, so a program that could not be run (-1, or 127 from the shell) doesn't count
        // as a found read.
        EXPECT_EQ(result.status, 1) << c.file << "\n" << result.output;
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << c.file << "\n" << result.output;
        EXPECT_NE(result.output.find(", 1 reads around the guarded reader"), std::string::npos)
            << c.file << "\n"
            << result.output;
    }
}
