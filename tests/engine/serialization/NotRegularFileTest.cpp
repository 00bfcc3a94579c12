/*
 * Checks that the XML reader and the file helper below it accept regular files, directly or
 * through a link, and turn away everything else without blocking or reading without end. Each test
 * builds its entries in a fresh temporary folder, tries to load them, and looks at the result and,
 * for refusals by the XML reader, at the console line. A watchdog guards the pipe test, since a
 * reader that opened the pipe would otherwise hang the whole run.
 */
#include "support/PipeWatchdog.h"

#include "engine/core/Console.h"
#include "engine/core/RegularFile.h"
#include "engine/serialization/XMLSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Engine::RegularFile;
using Engine::XMLSerializer;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

// Owns a unique folder for each test, removed with its contents afterwards.
class NotRegularFileTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "oremba-pipes-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

} // namespace

TEST_F(NotRegularFileTest, TheXmlReaderRefusesPipesAndFoldersWithALineAndNeverWaits)
{
    const std::string pipe = (folder / "Intro.xml").string();
    const std::string directory = (folder / "Level.xml").string();
    const std::string link = (folder / "Linked.xml").string();
    fs::create_directory(directory);
    // A symbolic link can be made whether or not its target exists yet. It is here to show that
    // the check judges what the link leads to, not the link.
    fs::create_symlink(pipe, link);
    // Opening a pipe for reading normally waits until someone opens it for writing, so the
    // watchdog must be in place before the first load.
    PipeWatchdog watchdog({pipe});
    for (const std::string& path : {pipe, directory, link})
    {
        Engine::Console::BeginCapture();
        XMLSerializer reader(XMLSerializer::Reading);
        EXPECT_FALSE(reader.LoadFile(path.c_str())) << path;
        // The stored error leaves out the path, while the console line checked below puts it in
        // front.
        EXPECT_EQ(reader.LastError(), "is not a regular file") << path;
        const std::string log = Engine::Console::EndCapture();
        EXPECT_NE(log.find(path + " is not a regular file"), std::string::npos) << log;
    }
    // Zero means the watchdog never had to free a reader. Without this check, a load that waited
    // and then failed would look like a prompt refusal.
    EXPECT_EQ(watchdog.Stop(), 0) << "a reader waited on the pipe until the watchdog freed it";
}

TEST_F(NotRegularFileTest, AFileFarLargerThanAnyOfTheGamesIsRefusedUnread)
{
    const fs::path huge = folder / "Intro.xml";
    // The stream closes at the end of this statement, so the text is flushed before the file is
    // stretched.
    std::ofstream(huge) << "<root>";
    // One byte over the limit is the smallest size that must be refused. The value is widened
    // before the addition.
    fs::resize_file(huge, static_cast<uintmax_t>(RegularFile::MaxReadSize) + 1); // sparse: no disk used
    Engine::Console::BeginCapture();
    XMLSerializer reader(XMLSerializer::Reading);
    EXPECT_FALSE(reader.LoadFile(huge.c_str()));
    const std::string log = Engine::Console::EndCapture();
    EXPECT_NE(log.find(huge.string() + " is " + std::to_string(RegularFile::MaxReadSize + 1) +
                       " bytes, too large to be one of the game's files"),
              std::string::npos)
        << log;
}

TEST_F(NotRegularFileTest, RegularFilesAndLinksToThemAreRead)
{
    const fs::path file = folder / "scene.xml";
    std::ofstream(file) << "<root><Name value=\"a\"/></root>";
    fs::create_symlink(file, folder / "link.xml");
    for (const fs::path& path : {file, folder / "link.xml"})
    {
        XMLSerializer reader(XMLSerializer::Reading);
        EXPECT_TRUE(reader.LoadFile(path.c_str())) << path;
        std::string name;
        reader.ReadString("Name", &name);
        EXPECT_EQ(name, "a");
        EXPECT_EQ(RegularFile::Probe(path.string()), RegularFile::Kind::Regular);
    }
    // Missing is kept apart from Other, so a caller can tell an absent file from a folder or
    // device in its place.
    EXPECT_EQ(RegularFile::Probe((folder / "missing.xml").string()), RegularFile::Kind::Missing);
    EXPECT_EQ(RegularFile::Probe(folder.string()), RegularFile::Kind::Other);
    EXPECT_EQ(RegularFile::Probe("/dev/null"), RegularFile::Kind::Other);
    // The string starts filled to show that a refused read empties it rather than leaving old text
    // to be taken for the file's. /dev/zero never reaches an end, so reading it to the end would
    // not finish.
    std::string contents = "stale";
    EXPECT_FALSE(RegularFile::Read("/dev/zero", contents)) << "a device is no file, however readable";
    EXPECT_TRUE(contents.empty());
}

} // namespace Testing
