#include "engine/platform/sdl/QuitSignals.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace Engine
{

namespace
{
constexpr int Signals[] = {SIGHUP, SIGTERM, SIGINT};
constexpr int MaxChildren = 64;

volatile std::sig_atomic_t requested = 0;
volatile std::sig_atomic_t boxShowing = 0;
bool installed = false;

// Where the kernel lists the children of the thread showing the box, and those it had before the box:
// both are made before the box begins, so the handler needs nothing but system calls.
char childrenPath[64];
pid_t childrenBefore[MaxChildren];
int childrenBeforeCount = 0;

int ReadChildren(pid_t* out, int capacity)
{
    // readcheck: allowed (a signal handler may not allocate; /proc is no data file)
    const int fd = ::open(childrenPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[1024];
    const ssize_t length = ::read(fd, text, sizeof text);
    ::close(fd);
    int count = 0;
    pid_t value = 0;
    bool inNumber = false;
    for (ssize_t i = 0; i < length && count < capacity; ++i)
    {
        if (text[i] >= '0' && text[i] <= '9')
        {
            value = value * 10 + (text[i] - '0');
            inNumber = true;
        }
        else if (inNumber)
        {
            out[count++] = value;
            value = 0;
            inNumber = false;
        }
    }
    if (inNumber && count < capacity)
        out[count++] = value;
    return count;
}

void OnQuitSignal(int signal)
{
    if (requested != 0)
    {
        // Asked twice: do what the signal does by default.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    requested = signal;
}
} // namespace

void QuitSignals::Install()
{
    if (installed)
        return;
    installed = true;
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : Signals)
    {
        // A hang-up the game was started ignoring (nohup) stays ignored: that is what nohup asks. An
        // ignored SIGINT asks nothing: a shell without job control (a script, `make run &`) starts
        // every background command so, and Ctrl+C or `kill -INT` is still the player asking to quit.
        struct sigaction previous = {};
        if (signal != SIGINT && sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

bool QuitSignals::Pending()
{
    return requested != 0;
}

bool QuitSignals::Take()
{
    if (requested == 0)
        return false;
    requested = 0;
    return true;
}

void QuitSignals::BeginMessageBox()
{
    const long thread = ::syscall(SYS_gettid);
    std::snprintf(childrenPath, sizeof childrenPath, "/proc/%ld/task/%ld/children",
                  static_cast<long>(::getpid()), thread);
    childrenBeforeCount = ReadChildren(childrenBefore, MaxChildren);
    boxShowing = 1;
}

void QuitSignals::EndMessageBox()
{
    boxShowing = 0;
}

void QuitSignals::EndMessageBoxChildren()
{
    if (boxShowing == 0 || requested == 0)
        return;
    pid_t children[MaxChildren];
    const int count = ReadChildren(children, MaxChildren);
    for (int i = 0; i < count; ++i)
    {
        bool before = false;
        for (int j = 0; j < childrenBeforeCount; ++j)
            before = before || children[i] == childrenBefore[j];
        if (!before)
            ::kill(children[i], SIGKILL);
    }
}

} // namespace Engine
