#pragma once
#include <string>
#include <vector>

namespace Engine
{

/// The options of the game's command line, parsed once in main. Parsing never exits: it says what
/// main should do (run, or print help, the version or an error with the usage and stop with a status).
/// Options: --help, --version, --scene PATH, --windowed, --fullscreen, --size WxH, --record FILE,
/// --replay FILE, --watch (with --scene); each value may also follow an "=" (--size=1280x720).
class CommandLine
{
  public:
    enum class Action
    {
        Run,     // start the game with the options below
        Help,    // print Usage() to standard output, exit 0
        Version, // print VersionLine() to standard output, exit 0
        Error,   // print error and Usage() to standard error, exit UsageStatus
    };
    enum class WindowMode
    {
        FromSettings,
        Windowed,
        Fullscreen,
    };

    static constexpr int UsageStatus = 2;
    static constexpr const char* Version = "0.9.0";
    /// Sizes outside this range are refused (as the settings file refuses them).
    static constexpr int MinSize = 64;
    static constexpr int MaxSize = 16384;

    static CommandLine Parse(int argc, const char* const* argv);
    static CommandLine Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
    static std::string VersionLine();

    /// Prints what Help, Version and Error ask for; returns the status main exits with, or -1 for Run.
    int Report() const;

    Action action = Action::Run;
    std::string error;
    std::string scenePath; // empty: the first scene
    WindowMode windowMode = WindowMode::FromSettings;
    int width = 0; // 0 x 0: the size from the settings
    int height = 0;
    std::string recordPath; // empty: no recording
    std::string replayPath; // empty: no replay
    bool watch = false;     // reload the scene when its files change on disk
};

} // namespace Engine
