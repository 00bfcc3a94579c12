#pragma once
#include <string>

namespace Testing
{

/// What a command-line tool run through the shell said (stdout and stderr together) and its exit status.
struct ToolRun
{
    /// Runs the command to its end; status -1 when it could not start or did not exit normally.
    static ToolRun Of(const std::string& command);

    int status = -1;
    std::string output;
};

} // namespace Testing
