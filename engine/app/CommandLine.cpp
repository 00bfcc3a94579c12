/*
 * Turns the argument list into one CommandLine value and prints the text for the runs that do not
 * start the game. The argv overload copies its input into strings for the vector overload, which
 * reads the options from left to right, stops at the first fault and checks most combinations only
 * once the whole list is read. A fault comes back as a value whose action is Error, and Report
 * maps the action to an exit status.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cstdio>

namespace Engine
{

namespace
{

bool ParseDimension(const std::string& text, int& value)
{
    // MaxSize has five digits, so longer text is refused before any conversion, even when padded
    // with zeros like "000640".
    if (text.empty() || text.size() > 5)
        return false;
    const char* const end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign. It stops at the first character that is
    // not a digit, so "720p" leaves result.ptr short of `end` and is refused. "-5" does convert,
    // but then falls below MinSize. `value` may already be overwritten when this returns false.
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value >= CommandLine::MinSize &&
           value <= CommandLine::MaxSize;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "640x480x2" leaves "480x2" for the
// height, which is refused.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    return ParseDimension(text.substr(0, x), width) && ParseDimension(text.substr(x + 1), height);
}

// Starts from a fresh CommandLine, so options read before the fault do not reach the caller.
CommandLine Failed(std::string error)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = std::move(error);
    return result;
}

} // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // Begins at 1 to skip the program name. A null entry becomes an empty string, which Parse
    // refuses either as an unexpected argument or as an empty value.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return Parse(arguments);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments)
{
    CommandLine result;
    bool help = false;
    bool version = false;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        std::string option = arguments[i];
        std::string value;
        bool hasValue = false;
        // rfind with position 0 is a prefix test. Only the first "=" splits, so "--scene=a=b"
        // names the file "a=b"; short options are not split, and "-h=1" ends up as an unknown
        // option.
        if (option.rfind("--", 0) == 0)
            if (const size_t equals = option.find('='); equals != std::string::npos)
            {
                value = option.substr(equals + 1);
                option.resize(equals);
                hasValue = true;
            }
        const bool takesValue =
            option == "--scene" || option == "--size" || option == "--record" || option == "--replay";
        if (takesValue && !hasValue)
        {
            if (i + 1 >= arguments.size())
                return Failed("option " + option + " needs a value");
            // Advancing `i` here keeps the loop from reading the value again as an option. The
            // next argument is taken as it stands, even if it begins with a dash.
            value = arguments[++i];
            hasValue = true;
        }
        if (!takesValue && hasValue)
            return Failed("option " + option + " takes no value");

        if (option == "--help" || option == "-h")
            help = true;
        else if (option == "--version")
            version = true;
        else if (option == "--scene")
        {
            // An empty value gets this far through "--scene=" or an empty argument.
            if (value.empty())
                return Failed("--scene needs a file name");
            result.scenePath = value;
        }
        else if (option == "--windowed" || option == "--fullscreen")
        {
            // Repeating the same mode is accepted; only naming the other one afterwards fails.
            const WindowMode mode = option == "--windowed" ? WindowMode::Windowed : WindowMode::Fullscreen;
            if (result.windowMode != WindowMode::FromSettings && result.windowMode != mode)
                return Failed("--windowed and --fullscreen exclude each other");
            result.windowMode = mode;
        }
        else if (option == "--size")
        {
            if (!ParseSize(value, result.width, result.height))
                return Failed("--size wants WIDTHxHEIGHT, each from " + std::to_string(MinSize) + " to " +
                              std::to_string(MaxSize) + " (got \"" + value + "\")");
        }
        else if (option == "--watch")
            result.watch = true;
        else if (option == "--record" || option == "--replay")
        {
            if (value.empty())
                return Failed(option + " needs a file name");
            (option == "--record" ? result.recordPath : result.replayPath) = value;
        }
        else if (option.rfind("-", 0) == 0)
            return Failed("unknown option " + option);
        else
            return Failed("unexpected argument \"" + option + "\"");
    }
    // Decided after the loop, so a bad option anywhere wins over --help, and --help wins over
    // --version in either order. The pair checks below are not reached.
    if (help)
    {
        result = {};
        result.action = Action::Help;
        return result;
    }
    if (version)
    {
        result = {};
        result.action = Action::Version;
        return result;
    }
    // These checks need the complete list, which makes the order of the options irrelevant.
    if (!result.recordPath.empty() && !result.replayPath.empty())
        return Failed("--record and --replay exclude each other");
    if (result.watch && result.scenePath.empty())
        return Failed("--watch needs --scene: it watches that scene file");
    if (result.watch && !result.replayPath.empty())
        return Failed("--watch and --replay exclude each other");
    // A width above 0 means --size was given, as ParseDimension accepts nothing below MinSize and
    // the default is 0.
    if (!result.replayPath.empty() &&
        (!result.scenePath.empty() || result.windowMode != WindowMode::FromSettings || result.width > 0))
        return Failed("--replay takes its scene and window from the replay file");
    return result;
}

std::string CommandLine::Usage()
{
    return "Usage: oremba [options]\n"
           "  --help            print this text and exit\n"
           "  --version         print the version and exit\n"
           "  --scene PATH      start on this scene file instead of the first scene\n"
           "  --windowed        play in a window\n"
           "  --fullscreen      play in full screen\n"
           "  --size WxH        window client size in pixels, e.g. 1280x720\n"
           "  --record FILE     record this run's input into FILE (written when the game quits)\n"
           "  --replay FILE     play FILE back: its scene, window and input at a fixed 1/60 s step\n"
           "  --watch           with --scene: reload the scene when it or a file it names changes\n"
           "                    on disk; F3 in a scene started with --scene edits it\n";
}

std::string CommandLine::VersionLine()
{
    // The std::string comes first because two character pointers cannot be joined with +.
    return std::string("oremba ") + Version + "\n";
}

int CommandLine::Report() const
{
    switch (action)
    {
    case Action::Run:
        // Negative, so it cannot be mistaken for the exit statuses 0 and UsageStatus.
        return -1;
    case Action::Help:
        std::fputs(Usage().c_str(), stdout);
        std::fflush(stdout);
        return 0;
    case Action::Version:
        std::fputs(VersionLine().c_str(), stdout);
        std::fflush(stdout);
        return 0;
    case Action::Error:
        std::fprintf(stderr, "oremba: %s\n%s", error.c_str(), Usage().c_str());
        std::fflush(stderr);
        return UsageStatus;
    }
    // Reached only if `action` holds a value outside the enum.
    return UsageStatus;
}

} // namespace Engine
