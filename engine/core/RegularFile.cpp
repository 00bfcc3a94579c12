/*
 * Reads whole files into strings and says why a file was refused. The silent Read does the work:
 * it opens the path, checks type and size on the open descriptor, then collects bytes until the
 * end of the file. The other Read calls it and turns the problem text into a console line, unless
 * the file is simply missing.
 */
#include "engine/core/RegularFile.h"

#include "engine/core/Console.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace
{

constexpr const char* NotRegularText = "is not a regular file";

// Closes the descriptor on every way out of Read.
class Descriptor
{
  public:
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

std::string SystemText(const char* what, int error)
{
    return std::string(what) + " (" + std::strerror(error) + ")";
}

} // namespace

RegularFile::Kind RegularFile::Probe(const std::string& path)
{
    struct stat info = {};
    // Every stat failure counts as Missing, so a path inside a folder that may not be searched
    // looks the same as one that names nothing.
    if (::stat(path.c_str(), &info) != 0)
        return Kind::Missing;
    return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}

void RegularFile::ReportNotRegular(const std::string& path)
{
    Console::Out() << path << ' ' << NotRegularText << ": it is not read\n";
}

bool RegularFile::Read(const std::string& path, std::string& contents, long long maxBytes)
{
    std::string problem;
    if (Read(path, contents, problem, maxBytes))
        return true;
    if (problem != MissingText)
        Console::Out() << path << ' ' << problem << ": it is not read\n";
    return false;
}

bool RegularFile::Read(const std::string& path, std::string& contents, std::string& problem,
                       long long maxBytes)
{
    contents.clear();
    problem.clear();
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0)
    {
        // A missing file gets the fixed MissingText instead of the system's wording, because the
        // other Read compares with it to stay silent.
        problem = errno == ENOENT ? std::string(MissingText) : SystemText("cannot be opened", errno);
        return false;
    }
    struct stat info = {};
    if (::fstat(file.fd, &info) != 0)
    {
        problem = SystemText("cannot be read", errno);
        return false;
    }
    if (!S_ISREG(info.st_mode))
    {
        problem = NotRegularText;
        return false;
    }
    if (info.st_size > maxBytes)
    {
        problem = "is " + std::to_string(info.st_size) + " bytes, too large to be one of the game's files";
        return false;
    }
    contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;)
    {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        // A signal interrupted the call before any byte arrived, so asking again loses nothing.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            problem = SystemText("cannot be read", errno);
            break;
        }
        if (n == 0)
            break;
        contents.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read stops at the limit too.
        if (static_cast<long long>(contents.size()) > maxBytes)
        {
            problem = "grew past " + std::to_string(maxBytes) + " bytes while it was read";
            break;
        }
    }
    // A read that broke off halfway leaves no partial contents behind: a false result comes with
    // an empty string.
    if (!problem.empty())
        contents.clear();
    return problem.empty();
}

} // namespace Engine
