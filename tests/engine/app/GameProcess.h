#pragma once
#include <string>
#include <vector>
#include <sys/types.h>

namespace Testing
{

/// The game's own executable ("oremba", built beside the test programs) run as a player starts it:
/// from a working folder, with standard output read back. Waits are bounded so that a game that hangs
/// fails the test instead of stopping the suite.
class GameProcess
{
  public:
    /// The executable beside the running test program.
    static std::string ExecutablePath();
    /// Copies the data folder of the working folder into `folder`/data (the scenes copied, the rest
    /// linked), leaving out the files an earlier run of the game wrote.
    static void CopyData(const std::string& folder);

    /// `ignored`: signals the game starts ignoring, as a shell without job control starts a command
    /// in the background (SIGINT and SIGQUIT) or nohup does (SIGHUP).
    explicit GameProcess(const std::string& workingFolder, const std::string& executable = ExecutablePath(),
                         const std::vector<std::string>& arguments = {}, std::vector<int> ignored = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Reads output until it holds `text`; false if the game ended or the wait ran out first.
    bool WaitForOutput(const std::string& text, double seconds = 60.0);
    void Signal(int signal) const;
    /// The exit status, or -1 when the game did not exit normally in time (then it is killed), or
    /// 128 + n when signal n ended it.
    int WaitForExit(double seconds = 60.0);
    const std::string& Output() const { return output; }
    pid_t Pid() const { return pid; }

  private:
    bool ReadSome(int milliseconds);

    pid_t pid = -1;
    int outputFd = -1;
    std::string output;
    bool exited = false;
    int status = -1;
};

} // namespace Testing
