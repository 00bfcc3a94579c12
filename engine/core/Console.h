#pragma once
#include <ostream>
#include <string>

namespace Engine
{

/// The one buffered writer for console diagnostics (standard output). Lines accumulate in memory and
/// reach the terminal at Flush (the application flushes once per frame) or when the buffer fills,
/// so the frame loop never waits on the terminal. Tests can capture the text instead.
class Console
{
  public:
    static std::ostream& Out();
    static void Flush();
    /// Starts (or restarts) capturing: text goes to an in-memory string as well as to the output.
    static void BeginCapture();
    /// Returns what was written since BeginCapture and stops capturing.
    static std::string EndCapture();
    /// Text written since BeginCapture, capture continues.
    static std::string Captured();
    /// When false, text is dropped instead of written to standard output (benchmarks).
    static void SetEcho(bool echo);
};

} // namespace Engine
