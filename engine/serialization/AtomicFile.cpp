#include "engine/serialization/AtomicFile.h"

#include "engine/core/Console.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace
{
// A temporary file is ".<name>.oremba-unfinished-save-XXXXXX": hidden, and marked with the game's
// name, so that no designer's draft or other program's file can be taken for one.
constexpr std::string_view TemporaryMark = ".oremba-unfinished-save-";
constexpr size_t TemporaryLetters = 6; // what mkstemp puts in place of "XXXXXX"

// "saves/a.xml" gives "saves" and "a.xml" gives ".". "/a.xml" needs its own case, because cutting
// at position 0 would leave an empty folder name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write may take fewer bytes than offered, so the loop goes on from the count reached so far. On
// false, errno holds the reason that Write reports.
bool WriteAll(int fd, std::string_view data)
{
    size_t written = 0;
    while (written < data.size())
    {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        // A signal arrived before any byte was taken, so the same range is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
        {
            // A return of zero sets no errno, so one is supplied for the message.
            errno = ENOSPC;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Without this the new name may be lost in a power cut even though the data reached the disk.
void FlushFolder(const std::string& folder, const std::string& path)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // EINVAL and EROFS come from file systems that cannot flush a folder and are passed over.
    // Other errors are only reported: the rename has already happened, so Write still succeeds.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        Console::Out() << "Wrote " << path << " but could not flush its folder: " << std::strerror(errno)
                       << '\n';
    ::close(fd);
}
} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view data)
{
    const size_t slash = path.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    std::string temp =
        path.substr(0, nameAt) + "." + path.substr(nameAt) + std::string(TemporaryMark) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
    {
        Console::Out() << "Failed to write " << path << ": " << std::strerror(errno)
                       << " (the old file is kept)\n";
        return false;
    }
    // mkstemp creates 0600; a saved game file is an ordinary user file.
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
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
        return false;
    }
    FlushFolder(FolderOf(path), path);
    return true;
}

bool AtomicFile::IsTemporaryName(std::string_view name)
{
    if (name.size() <= 1 + TemporaryMark.size() + TemporaryLetters || name[0] != '.')
        return false;
    const size_t mark = name.size() - TemporaryLetters - TemporaryMark.size();
    if (name.substr(mark, TemporaryMark.size()) != TemporaryMark)
        return false;
    for (const char c : name.substr(name.size() - TemporaryLetters))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir))
    {
        if (!IsTemporaryName(entry->d_name))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info = {};
        // lstat: a link with such a name is not ours, and what it points to is never touched; nor is a
        // file of another user.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (::unlink(path.c_str()) == 0)
        {
            Console::Out() << "Removed " << path << ", left by a save that was interrupted\n";
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace Engine
