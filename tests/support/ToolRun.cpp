/*
 * Runs a shell command through popen, gathers its output and decodes its exit status.
 */
#include "support/ToolRun.h"

#include <cstdio>
#include <memory>
#include <sys/wait.h>

namespace Testing
{

ToolRun ToolRun::Of(const std::string& command)
{
    ToolRun result;
    // Sending stderr into stdout lets the one pipe carry both.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe)
        return result;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get()))
        result.output += buffer;
    // release() stops the deleter from closing the pipe a second time; closing by hand is what
    // yields the wait status.
    const int raw = pclose(pipe.release());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

} // namespace Testing
