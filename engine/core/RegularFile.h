#pragma once
#include <string>

namespace Engine
{

/// Files the engine reads are read only when they are regular files: a named pipe, a device or a
/// folder in place of a data file would block the reader or feed it endless bytes. The checks never
/// block (a pipe is opened without waiting for a writer, and only to be refused).
class RegularFile
{
  public:
    enum class Kind
    {
        Missing,
        Regular,
        Other, // a pipe, socket, device or folder
    };

    /// What the path names, following symbolic links, without opening it.
    static Kind Probe(const std::string& path);
    /// True for a regular file; anything else that exists is refused with a console line.
    static bool Check(const std::string& path);
    /// Reads the whole file; false when it is missing, unreadable, not a regular file or larger than
    /// MaxReadSize (the last two refused with a console line). The type is checked on the opened file
    /// itself, so nothing can swap it between.
    static bool Read(const std::string& path, std::string& contents);
    /// Far beyond any scene or settings file; a file this large is not one of the game's.
    static constexpr long long MaxReadSize = 256ll * 1024 * 1024;
    /// The console line's reason for an existing path that is not a regular file.
    static void ReportNotRegular(const std::string& path);
};

} // namespace Engine
