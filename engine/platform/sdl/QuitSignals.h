#pragma once

namespace Engine
{

/// SIGHUP (the terminal went), SIGTERM and SIGINT ask the game to quit the way closing its window
/// does, so that the backup and the settings are written. SIGHUP and SIGTERM the game was started
/// ignoring stay ignored; SIGINT is handled however the game was started. The handler only records the request; the
/// platform hands it on as one Close message. SDL shows a message box from a child process and waits
/// for it: a request that comes meanwhile ends that child (the platform watches for it while a box is
/// up), so the wait ends and the game quits.
/// A second signal while the first is still unanswered ends the process at once, as the signal would
/// by default, so a game that no longer answers can still be stopped.
class QuitSignals
{
  public:
    /// Installs the handlers (once; later calls do nothing).
    static void Install();
    /// A quit was requested and not yet taken.
    static bool Pending();
    /// True once for each request: the request is taken and the next signal is a first one again.
    static bool Take();
    /// Brackets a message box shown by the calling thread: the processes it starts in between are the
    /// box's.
    static void BeginMessageBox();
    static void EndMessageBox();
    /// While a box is up and a quit is pending, ends the processes the box started (from any thread).
    static void EndMessageBoxChildren();
};

} // namespace Engine
