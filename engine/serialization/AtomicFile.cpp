#include "engine/serialization/AtomicFile.h"

#include "engine/core/Console.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

bool AtomicFile::Write(const std::string& path, std::string_view data)
{
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
    {
        Console::Out() << "Failed to write " << path << ": " << std::strerror(errno) << '\n';
        return false;
    }
    bool ok = true;
    size_t written = 0;
    while (ok && written < data.size())
    {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            written += static_cast<size_t>(n);
    }
    int error = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0)
    {
        ok = false;
        error = errno;
    }
    // mkstemp creates 0600; a saved game file is an ordinary user file.
    ::fchmod(fd, 0644);
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        ::unlink(temp.c_str());
        Console::Out() << "Failed to write " << path << ": " << std::strerror(error)
                       << " (the old file is kept)\n";
    }
    return ok;
}

} // namespace Engine
