/*
 * Checks that a save either replaces a file whole or leaves the old one as it was, and that
 * leftovers of interrupted saves are recognised by name and cleared away. The fixture gives its
 * tests a fresh folder under the system's temporary directory and a target path in it, which a
 * test fills before calling the writer. Writes that must fail run in a forked child, because a
 * lowered file size limit would otherwise hold for the rest of the test program. The child's exit
 * status carries two bits back: whether the write claimed success and whether the console named
 * the file.
 */
#include "engine/serialization/AtomicFile.h"

#include "engine/core/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Engine::AtomicFile;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

// Gives an empty string for a file that cannot be opened, so comparing with known content also
// proves that the file is there.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text)
{
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted by byte value to be comparable
    // with a fixed list: a leading dot comes before capitals, and capitals before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "oremba-atomic-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters in the string's own buffer, so
        // the folder can be taken from the pattern only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        target = folder / "Scene_backup.xml";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Owner rights are given back first, since a folder without write permission could not be
        // emptied. The error_code overloads keep a failed cleanup from throwing.
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    fs::path target;
};

// A child process runs the write so that limits (a file size the disk allows) stay with it; its exit
// status says what the write returned and whether the console said so.
int WriteInChild(const std::function<void()>& limit, const std::string& path, const std::string& data)
{
    const pid_t child = fork();
    if (child == 0)
    {
        // The limit comes after the fork and before the write, so it binds the child alone.
        limit();
        Engine::Console::BeginCapture();
        const bool written = AtomicFile::Write(path, data);
        const std::string line = Engine::Console::EndCapture();
        const bool reported = line.find("Failed to write " + path) != std::string::npos &&
                              line.find("(the old file is kept)") != std::string::npos;
        // Bit 0 is the write's answer and bit 1 the console's: a failure that was reported gives
        // 2, a silent success gives 1. _exit skips the exit handlers and stream buffers inherited
        // from the parent, which would otherwise run or be flushed twice.
        _exit((written ? 1 : 0) | (reported ? 2 : 0));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which has bit 0 set, so the caller's check for a refused
    // write fails instead of passing by accident.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(AtomicFileTest, ReplacesTheFileWholeAndLeavesNothingElse)
{
    WriteText(target, "old content");
    ASSERT_TRUE(AtomicFile::Write(target.string(), "new content"));
    EXPECT_EQ(ReadText(target), "new content");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"Scene_backup.xml"}) << "no temporary file is left";
    struct stat info = {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds, leaving just the permissions to
    // compare.
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "an ordinary user file, not the temporary's 0600";
}

TEST_F(AtomicFileTest, AWriteThatCannotCompleteKeepsTheOldFileAndReportsFailure)
{
    const std::string old = "<root><Feethers value=\"7\"/></root>";
    // 256 KiB is far above the 8192 bytes the first case allows, so that write starts well and
    // fails part of the way through.
    const std::string big(256 * 1024, 'x');
    struct Case
    {
        const char* name;
        std::function<void()> limit;
        // Maps the fixture's target to the path to be written and may prepare the folder on the
        // way. It runs in the parent, before the fork.
        std::function<fs::path(const fs::path&)> place;
        std::string data;
    };
    const auto none = [] {};
    const auto sameTarget = [](const fs::path& t) { return t; };
    const Case cases[] = {
        {"the disk fills after a few kilobytes",
         []
         {
             // Passing the size limit raises SIGXFSZ, which by default kills the process. Once it
             // is ignored, the write call fails with an error the writer can handle, much as on a
             // full disk.
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit small{8192, 8192};
             setrlimit(RLIMIT_FSIZE, &small);
         },
         sameTarget, big},
        {"the disk takes not one byte",
         []
         {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit nothing{0, 0};
             setrlimit(RLIMIT_FSIZE, &nothing);
         },
         sameTarget, "tiny"},
        {"the folder does not exist", none,
         [](const fs::path& t) { return t.parent_path() / "gone" / "f.xml"; }, "tiny"},
        {"a folder stands in the file's place", none,
         [](const fs::path& t)
         {
             fs::create_directory(t.parent_path() / "taken.xml");
             return t.parent_path() / "taken.xml";
         },
         "tiny"},
    };
    for (const Case& c : cases)
    {
        // The old content is laid down anew for each case, so one case's damage cannot show up as
        // another's.
        WriteText(target, old);
        const fs::path path = c.place(target);
        const int result = WriteInChild(c.limit, path.string(), c.data);
        EXPECT_EQ(result & 1, 0) << c.name << ": the write reports failure";
        EXPECT_EQ(result & 2, 2) << c.name << ": with a line naming the file";
        // In the first two cases this is the very file being written; in the last two it is a
        // neighbour that must stay untouched.
        EXPECT_EQ(ReadText(target), old) << c.name << ": the old file is whole";
        for (const std::string& name : Names(folder))
        {
            EXPECT_FALSE(AtomicFile::IsTemporaryName(name)) << c.name << ": " << name << " was left behind";
        }
        if (path != target)
        {
            EXPECT_TRUE(!fs::exists(path) || fs::is_directory(path)) << c.name;
        }
    }
}

TEST_F(AtomicFileTest, ALinkInTheFilesPlaceIsReplacedAndWhatItPointsToIsLeftAlone)
{
    const fs::path elsewhere = folder / "elsewhere.txt";
    WriteText(elsewhere, "someone else's file");
    fs::create_symlink(elsewhere, target);
    ASSERT_TRUE(AtomicFile::Write(target.string(), "saved"));
    // is_symlink looks at the entry itself and does not follow it, so this tells a replaced link
    // from one that was written through.
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadText(target), "saved");
    EXPECT_EQ(ReadText(elsewhere), "someone else's file");
}

TEST(AtomicFileNames, TemporaryNamesAreThoseTheWriterGives)
{
    // A temporary name needs a leading dot, a name after it, the marker, and then exactly six
    // letters or digits at the very end. The false cases each break the pattern somewhere: abcde
    // is one character short, abcdefg one too long, abc_ef holds an underscore, and the name with
    // two dots has nothing between them.
    const std::pair<const char*, bool> cases[] = {
        {".Scene_backup.xml.oremba-unfinished-save-a1B2c3", true},
        {".game_config.xml.oremba-unfinished-save-ZZZZZZ", true},
        {"Scene_backup.xml", false},
        {"Level3.xml.tmp-draft1", false}, // a designer's or another program's file
        {"Scene_backup.xml.tmp-a1B2c3", false},
        {"Scene_backup.xml.oremba-unfinished-save-a1B2c3", false},
        {".x.oremba-unfinished-save-abcde", false},
        {"..oremba-unfinished-save-abcdef", false},
        {".x.oremba-unfinished-save-abc_ef", false},
        {".x.oremba-unfinished-save-abcdef.xml", false},
        {".x.oremba-unfinished-save-abcdefg", false},
    };
    for (const auto& [name, temporary] : cases)
        EXPECT_EQ(AtomicFile::IsTemporaryName(name), temporary) << name;
}

TEST_F(AtomicFileTest, StaleTemporariesAreRemovedAndNothingElse)
{
    const fs::path outside = folder / "outside.txt";
    WriteText(outside, "kept");
    for (const char* name : {".Scene_backup.xml.oremba-unfinished-save-AbC123",
                             ".game_config.xml.oremba-unfinished-save-x9Y8z7"})
    {
        WriteText(folder / name, "<root><Spa");
        fs::permissions(folder / name, fs::perms::owner_read | fs::perms::owner_write);
    }
    WriteText(folder / "notes.tmp-12", "kept");
    WriteText(folder / "Level3.xml.tmp-draft1", "a designer's draft, named like the old temporaries");
    WriteText(folder / "game_config.xml", "kept");
    // Both this link and the folder below carry fitting names, yet they must survive: a matching
    // name is not enough, the entry must also be a regular file.
    fs::create_symlink(outside, folder / ".link.oremba-unfinished-save-QWERTY");
    fs::create_directory(folder / ".folder.oremba-unfinished-save-ZZZZZZ");

    Engine::Console::BeginCapture();
    // Just the two files written in the loop count, although four entries have fitting names.
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder.string()), 2);
    const std::string log = Engine::Console::EndCapture();
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{".folder.oremba-unfinished-save-ZZZZZZ",
                                        ".link.oremba-unfinished-save-QWERTY", "Level3.xml.tmp-draft1",
                                        "game_config.xml", "notes.tmp-12", "outside.txt"}));
    EXPECT_EQ(ReadText(outside), "kept");
    EXPECT_NE(
        log.find(".Scene_backup.xml.oremba-unfinished-save-AbC123, left by a save that was interrupted"),
        std::string::npos)
        << log;
    // A folder that does not exist counts as having nothing to remove.
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries((folder / "missing").string()), 0);
}

} // namespace Testing
