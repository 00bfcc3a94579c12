/*
 * Runs a save in a forked child while the parent sleeps, then kills the child and drains the pipe
 * into the outcome. The child's reports travel as one line per finished version, which Last can
 * pick apart afterwards in the parent. Kill, wait and read stand in that order, so the text is
 * collected only once the child can add nothing to it.
 */
#include "support/SaveKiller.h"

#include "engine/core/Console.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace Testing
{

SaveKiller::Outcome SaveKiller::Run(const std::function<void(int)>& save, long pauseMicroseconds)
{
    Outcome outcome;
    int report[2];
    if (pipe(report) != 0)
        return outcome;
    // What the console holds would otherwise be written again by the child.
    Engine::Console::Flush();
    const pid_t child = fork();
    if (child < 0)
    {
        close(report[0]);
        close(report[1]);
        return outcome;
    }
    if (child == 0)
    {
        close(report[0]);
        save(report[1]);
        // Reached only if save returns: 5 keeps that apart from the 4 of a failed report, and
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(5);
    }
    outcome.started = true;
    // With the parent's own write end left open, the read loop below would never meet the end of
    // the pipe.
    close(report[1]);
    // The pause must stay under 1000000 microseconds, as nanosleep refuses a nanosecond field of a
    // full second or more.
    const timespec pause{0, pauseMicroseconds * 1000};
    nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.killed = WIFSIGNALED(status);
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    char buffer[4096];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        outcome.reports.append(buffer, static_cast<size_t>(n));
    close(report[0]);
    return outcome;
}

void SaveKiller::Report(int fd, char file, uint32_t n)
{
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%c%u\n", file, n);
    if (write(fd, line, static_cast<size_t>(length)) != length)
        _exit(4);
}

uint32_t SaveKiller::Last(const std::string& reports, char file)
{
    uint32_t last = 0;
    // A later match overwrites an earlier one: "a1\nb1\na2\n" gives 2 for 'a'. A tail without its
    // newline is not counted.
    for (size_t start = 0, end; (end = reports.find('\n', start)) != std::string::npos; start = end + 1)
        if (reports[start] == file)
            last = static_cast<uint32_t>(std::stoul(reports.substr(start + 1, end - start - 1)));
    return last;
}

} // namespace Testing
