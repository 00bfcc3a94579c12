/*
 * Classifies paths and loads whole files through POSIX calls. Probe and Check judge a path by
 * name, while Read opens first and then judges the descriptor it holds, so it needs no earlier
 * Check. The caller's string ends up either complete or empty.
 */
#include "engine/core/RegularFile.h"

#include "engine/core/Console.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

RegularFile::Kind RegularFile::Probe(const std::string& path)
{
    struct stat info = {};
    // Every failure of stat counts as Missing, including a folder on the way that may not be
    // searched.
    if (::stat(path.c_str(), &info) != 0)
        return Kind::Missing;
    return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}

void RegularFile::ReportNotRegular(const std::string& path)
{
    Console::Out() << path << " is not a regular file: it is not read\n";
}

bool RegularFile::Check(const std::string& path)
{
    const Kind kind = Probe(path);
    // A missing path gives false silently; only an existing path of the wrong kind is reported.
    if (kind == Kind::Other)
        ReportNotRegular(path);
    return kind == Kind::Regular;
}

bool RegularFile::Read(const std::string& path, std::string& contents)
{
    contents.clear();
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        ReportNotRegular(path);
        return false;
    }
    if (info.st_size > MaxReadSize)
    {
        ::close(fd);
        Console::Out() << path << " is " << info.st_size
                       << " bytes, too large to be one of the game's files: it is not read\n";
        return false;
    }
    // The size only saves reallocations; the loop decides the real length by reading to end of
    // file.
    contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    bool ok = true;
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the call before any byte arrives, which is no read error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        contents.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read stops at the limit too.
        if (static_cast<long long>(contents.size()) > MaxReadSize)
        {
            ok = false;
            break;
        }
    }
    ::close(fd);
    // Drops the part already read, so a failure never leaves a truncated file in the string.
    if (!ok)
        contents.clear();
    return ok;
}

} // namespace Engine
