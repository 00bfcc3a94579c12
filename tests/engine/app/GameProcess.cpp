/*
 * Runs a program as a child process, with its standard output and error joined in one pipe, and
 * lets a test wait for text, send signals and collect the exit status. What is read is appended to
 * a single buffer, so a search covers the output since the start, not only the newest part. The
 * waits read in short steps against a steady clock. Once the child has been reaped, `exited` keeps
 * the destructor from killing and waiting again.
 */
#include "GameProcess.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Testing
{

namespace
{
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
} // namespace

std::string GameProcess::ExecutablePath()
{
    return (fs::read_symlink("/proc/self/exe").parent_path() / "oremba").string();
}

void GameProcess::CopyData(const std::string& folder)
{
    // Tests run from the repository root, where the game finds its data too.
    const fs::path source = fs::current_path() / "data";
    const fs::path target = fs::path(folder) / "data";
    fs::create_directories(target / "Scenes");
    for (const auto& entry : fs::directory_iterator(source))
    {
        const std::string name = entry.path().filename().string();
        if (name != "Scenes")
        {
            fs::create_directory_symlink(entry.path(), target / name);
            continue;
        }
        for (const auto& scene : fs::directory_iterator(entry.path()))
        {
            const std::string file = scene.path().filename().string();
            // The name test also leaves out copies with a further ending, such as
            // game_config.xml.bak.
            if (file != "game_config.xml" && file != "Scene_backup.xml" && file != "checkpoint_save.xml" &&
                file.find(".xml.") == std::string::npos)
                fs::copy(scene.path(), target / "Scenes" / file, fs::copy_options::recursive);
        }
    }
}

GameProcess::GameProcess(const std::string& workingFolder, const std::string& executable,
                         const std::vector<std::string>& arguments, std::vector<int> ignored)
{
    std::vector<char*> argv{const_cast<char*>(executable.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the arguments by this null.
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("no pipe for the game's output");
    pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // A player's game starts with every signal at its default, whatever the test runner ignores.
        for (const int s : {SIGHUP, SIGINT, SIGTERM, SIGPIPE})
            std::signal(s, SIG_DFL);
        // Comes after the defaults so that it wins over them. An ignored signal stays ignored
        // through execv.
        for (const int s : ignored)
            std::signal(s, SIG_IGN);
        // The signal mask is inherited through fork and execv, so a signal blocked in the test
        // runner would stay blocked in the game.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (chdir(workingFolder.c_str()) != 0)
            _exit(126);
        execv(executable.c_str(), argv.data());
        // _exit leaves out the exit handlers and buffered output that fork copied from the test
        // runner.
        _exit(127);
    }
    // While the parent held a write end, reading would never reach end of file after the game
    // ended.
    close(pipeFds[1]);
    outputFd = pipeFds[0];
}

GameProcess::~GameProcess()
{
    if (!exited && pid > 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (outputFd >= 0)
        close(outputFd);
}

// False only at end of file or on a read error; a wait that ran out gives true, as more may still
// come.
bool GameProcess::ReadSome(int milliseconds)
{
    pollfd fd{outputFd, POLLIN, 0};
    if (poll(&fd, 1, milliseconds) <= 0)
        return true;
    char buffer[4096];
    const ssize_t n = read(outputFd, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    output.append(buffer, static_cast<size_t>(n));
    return true;
}

bool GameProcess::WaitForOutput(const std::string& text, double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (output.find(text) == std::string::npos)
    {
        if (Seconds(start) > seconds || !ReadSome(100))
            return output.find(text) != std::string::npos;
    }
    return true;
}

void GameProcess::Signal(int signal) const
{
    kill(pid, signal);
}

int GameProcess::WaitForExit(double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (!exited)
    {
        int raw = 0;
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid)
        {
            exited = true;
            // A game ended by SIGTERM (15) gives 143.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
            break;
        }
        if (Seconds(start) > seconds)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            exited = true;
            status = -1;
            break;
        }
        // Reading goes on during the wait, because a game that fills the pipe would block in its
        // write and never exit.
        ReadSome(20);
    }
    // Collects what was still in the pipe, up to 16 MiB, and stops as soon as nothing is waiting,
    // even if another process keeps the pipe open.
    while (ReadSome(0) && output.size() < (1u << 24))
    {
        pollfd fd{outputFd, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0)
            break;
    }
    return status;
}

} // namespace Testing
