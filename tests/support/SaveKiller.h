#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Testing
{

/// Cuts a save short at a chosen moment: a forked child saves until killed, telling the parent through
/// a pipe which file versions it completed, and the parent kills it after a pause.
class SaveKiller
{
  public:
    struct Outcome
    {
        bool started = false; ///< the pipe and the child were made
        bool killed = false;  ///< the child died of the kill rather than ending by itself
        int exitStatus = 0;   ///< what it exited with when it ended by itself
        std::string reports;  ///< all it wrote to the pipe before it died
    };

    /// Runs save(pipe) in a child (it saves until killed and never returns), kills the child after the
    /// pause and collects its reports.
    static Outcome Run(const std::function<void(int)>& save, long pauseMicroseconds);
    /// In the child: says that version n of the file is complete, as "<file><n>\n"; exits with 4 when
    /// the pipe takes no more.
    static void Report(int fd, char file, uint32_t n);
    /// The last version of the file the reports name, 0 when they name none.
    static uint32_t Last(const std::string& reports, char file);
};

} // namespace Testing
