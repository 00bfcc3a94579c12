// The command line: every option of the usage text parsed, every wrong line refused with the usage,
// and the game binary itself answering --help, --version and an unknown option with their exit statuses.
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;

namespace Testing
{

namespace
{

// What one run of the game gave. The status stays -1 when the game could not be started, and is
// also -1 when it ended in some way other than a normal exit, such as by a signal.
struct Ran
{
    int status = -1;
    std::string out;
};

/// The game binary, built beside the test executables.
std::string GameBinary()
{
    // On Linux this link names the running test executable, so the game is found whatever the
    // working folder is.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "oremba").string();
}

Ran RunGame(const std::string& arguments)
{
    Ran ran;
    // Error output is merged into the same pipe, so the tests see both streams as one text. Input
    // comes from /dev/null, so the game cannot wait on a terminal. The shell splits the arguments
    // at spaces: "--size 12x12" arrives as two.
    const std::string command = GameBinary() + " " + arguments + " 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return ran;
    std::array<char, 512> buffer{};
    size_t n = 0;
    // Reading to the end before pclose keeps the game from blocking on a full pipe. The buffer has
    // no terminating zero, hence the append by length.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        ran.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    // pclose returns a wait status, not the exit code, which has to be taken out of it.
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return ran;
}

} // namespace

TEST(CommandLineTest, EveryOptionOfTheUsageIsRead)
{
    // Values follow their options as separate arguments here; the lines further down use the
    // "--name=value" form.
    const CommandLine line = CommandLine::Parse(std::vector<std::string>{
        "--scene", "./data/Scenes/Level.xml", "--windowed", "--size", "1280x720", "--record", "run.replay"});
    EXPECT_EQ(line.action, CommandLine::Action::Run) << line.error;
    EXPECT_EQ(line.scenePath, "./data/Scenes/Level.xml");
    EXPECT_EQ(line.windowMode, CommandLine::WindowMode::Windowed);
    EXPECT_EQ(line.width, 1280);
    EXPECT_EQ(line.height, 720);
    EXPECT_EQ(line.recordPath, "run.replay");
    EXPECT_FALSE(line.watch);
    EXPECT_TRUE(CommandLine::Parse(std::vector<std::string>{"--watch", "--scene", "a.xml"}).watch);

    // The size is written with a capital X and the file name holds a space, and neither is the
    // reason for the refusal: it is the window options beside --replay. The two halves are parsed
    // apart below, and each is accepted.
    const CommandLine equals =
        CommandLine::Parse(std::vector<std::string>{"--fullscreen", "--size=640X480", "--replay=a b.replay"});
    EXPECT_EQ(equals.action, CommandLine::Action::Error) << "--replay takes its window from the file";
    const CommandLine replay = CommandLine::Parse(std::vector<std::string>{"--replay=a b.replay"});
    EXPECT_EQ(replay.action, CommandLine::Action::Run) << replay.error;
    EXPECT_EQ(replay.replayPath, "a b.replay");
    const CommandLine fullscreen =
        CommandLine::Parse(std::vector<std::string>{"--fullscreen", "--size=640X480"});
    EXPECT_EQ(fullscreen.windowMode, CommandLine::WindowMode::Fullscreen);
    EXPECT_EQ(fullscreen.width, 640);
    EXPECT_EQ(fullscreen.height, 480);

    // An empty line is valid: the game runs with the window mode left to the settings, and width 0
    // stands for no size given.
    const CommandLine none = CommandLine::Parse(std::vector<std::string>{});
    EXPECT_EQ(none.action, CommandLine::Action::Run);
    EXPECT_TRUE(none.scenePath.empty());
    EXPECT_EQ(none.windowMode, CommandLine::WindowMode::FromSettings);
    EXPECT_EQ(none.width, 0);

    // Help wins even when the line also names a scene to run.
    EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{"--scene", "x.xml", "--help"}).action,
              CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{"-h"}).action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{"--version"}).action, CommandLine::Action::Version);

    // The usage names every option this parser knows.
    for (const char* option : {"--help", "--version", "--scene PATH", "--windowed", "--fullscreen",
                               "--size WxH", "--record FILE", "--replay FILE", "--watch"})
        EXPECT_NE(CommandLine::Usage().find(option), std::string::npos) << option;
}

TEST(CommandLineTest, WrongLinesAreRefusedWithAReason)
{
    // The sizes cover more than bad syntax: 10x10 and 99999x720 are well formed but out of range.
    // "-640x480" is taken as the value of --size in spite of its dash, so the complaint is about
    // the size and not about an unknown option.
    const struct
    {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"-x"}, "unknown option -x"},
        {{"level.xml"}, "unexpected argument \"level.xml\""},
        {{"--scene"}, "option --scene needs a value"},
        {{"--scene="}, "--scene needs a file name"},
        {{"--size", "1280"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "99999x720"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "1280x720x3"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "-640x480"}, "--size wants WIDTHxHEIGHT"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
        {{"--windowed=yes"}, "option --windowed takes no value"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay exclude each other"},
        {{"--replay", "b", "--scene", "c.xml"}, "--replay takes its scene and window from the replay file"},
        {{"--record"}, "option --record needs a value"},
        {{"--watch"}, "--watch needs --scene: it watches that scene file"},
        {{"--watch=yes", "--scene", "a.xml"}, "option --watch takes no value"},
    };
    for (const auto& test : cases)
    {
        const CommandLine line = CommandLine::Parse(test.arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Error) << test.error;
        // Searched for rather than compared, so the parser may put more text around the reason.
        EXPECT_NE(line.error.find(test.error), std::string::npos) << line.error;
    }
}

TEST(CommandLineTest, TheGameAnswersHelpVersionAndUnknownOptions)
{
    // Without the binary the shell's own error text would be compared below, which would hide the
    // real cause.
    ASSERT_TRUE(std::filesystem::exists(GameBinary())) << GameBinary();
    const Ran help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    // The comparison is exact and covers both output streams, so a stray log line printed before
    // the usage would fail it.
    EXPECT_EQ(help.out, CommandLine::Usage());
    const Ran version = RunGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("oremba ") + CommandLine::Version + "\n");
    const Ran unknown = RunGame("--no-such-option");
    EXPECT_EQ(unknown.status, CommandLine::UsageStatus);
    // The reason comes first, on a line of its own with the program's name, and the full usage
    // follows.
    EXPECT_EQ(unknown.out, "oremba: unknown option --no-such-option\n" + CommandLine::Usage());
    // A known option with a bad value ends with the same status as an unknown one.
    const Ran badSize = RunGame("--size 12x12");
    EXPECT_EQ(badSize.status, CommandLine::UsageStatus);
    EXPECT_NE(badSize.out.find("Usage: oremba"), std::string::npos);
}

} // namespace Testing
