#pragma once
#include <string>

namespace Engine
{

/// The one way the engine and the game read a file. Only regular files are read: a named pipe, a
/// device or a folder in place of a data file would block the reader or feed it endless bytes. The
/// file is opened without waiting (a pipe is opened without a writer, and only to be refused), its type
/// is checked on the opened file itself, so nothing can swap it between, and the read stops at a size
/// cap. The path is used as given: whoever maps a data name to a folder does so before calling.
class RegularFile
{
  public:
    enum class Kind
    {
        Missing,
        Regular,
        Other, // a pipe, socket, device or folder
    };

    /// What the path names, following symbolic links, without opening it. For decisions about a
    /// path (move it aside, write beside it); reading goes through Read, which checks again.
    static Kind Probe(const std::string& path);
    /// Reads the whole file; false when it is missing, unreadable, not a regular file or larger than
    /// `maxBytes`. Every refusal but a missing file prints a console line naming the file.
    static bool Read(const std::string& path, std::string& contents, long long maxBytes = MaxReadSize);
    /// As Read, silently: on false `problem` says why in a few words ("is not a regular file",
    /// "cannot be opened (Permission denied)", ...), for the caller's own message naming the file.
    static bool Read(const std::string& path, std::string& contents, std::string& problem,
                     long long maxBytes = MaxReadSize);
    /// Far beyond any scene or settings file; a file this large is not one of the game's.
    static constexpr long long MaxReadSize = 256ll * 1024 * 1024;
    /// The console line's reason for an existing path that is not a regular file.
    static void ReportNotRegular(const std::string& path);
    /// The problem of a path that names nothing.
    static constexpr const char* MissingText = "cannot be opened (No such file or directory)";
};

} // namespace Engine
