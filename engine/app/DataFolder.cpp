/*
 * Finds the folder that holds the game's data, makes it the working folder and settles where the
 * player's files go. Enter puts the candidates in one ordered list, the working and executable
 * folders before the installed ones, and takes the first that contains a data folder. From then on
 * a fault ends the search with a message instead of moving to the next candidate. Whether the
 * chosen folder came from the installed part of the list decides if the player's files may stay
 * beside the data.
 */
#include "engine/app/DataFolder.h"

#include "engine/app/GameFacts.h"
#include "engine/core/Console.h"
#include "engine/core/PlayerFiles.h"
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Engine
{

namespace
{
bool IsFolder(const fs::path& path)
{
    // With an error code the test does not throw: a path that cannot be examined counts as no
    // folder.
    std::error_code error;
    return fs::is_directory(path, error);
}

void Fail(const std::string& text)
{
    Platform::Get().ShowMessageBox(text, "ERROR", MessageBoxIcon::Error);
}

bool WritableFolder(const fs::path& folder)
{
    struct stat status = {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // Creating a file in a folder needs both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    // access() lets root through whatever the write bits say, so for root the owner's write bit
    // decides: a folder of mode 0555 counts as read-only.
    return ::geteuid() != 0 || (status.st_mode & S_IWUSR) != 0;
}

/// Chooses where the player's files go and says it with the data folder on one line.
void ChoosePlayerFolder(const std::string& folder, bool installed)
{
    // An installed copy goes straight to the home folder, without asking whether its data could be
    // written.
    if (!installed && DataFolder::Writable(folder))
    {
        PlayerFiles::UseFolder("");
        Console::Out() << "Reading the game's data from " << folder
                       << "/data; the player's files are written there too\n";
        return;
    }
    const std::string home = PlayerFiles::HomeFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    PlayerFiles::UseFolder(home);
    if (home.empty())
        Console::Out()
            << "Reading the game's data from " << folder
            << "/data; it cannot be written and there is no HOME: the player's files will not be saved\n";
    else
        Console::Out() << "Reading the game's data from " << folder << "/data; the player's files are in "
                       << home << " (read there first, then in the data folder)\n";
}
} // namespace

std::string DataFolder::ExecutableFolder()
{
    std::error_code error;
    // On Linux this link names the running executable, whatever the working folder is. If it
    // cannot be read, the empty result makes both candidate lists leave out the folders derived
    // from it.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

std::vector<std::string> DataFolder::Candidates(const std::string& workingFolder,
                                                const std::string& executableFolder)
{
    std::vector<std::string> folders{workingFolder};
    if (!executableFolder.empty())
    {
        const fs::path beside(executableFolder);
        // Working in /tmp with the executable in /opt/g/bin gives /tmp, /opt/g/bin and /opt/g. A
        // folder equal to the working one is not listed twice.
        for (const fs::path& folder : {beside, beside.parent_path()})
            if (!folder.empty() && folder.string() != workingFolder)
                folders.push_back(folder.string());
    }
    return folders;
}

std::vector<std::string> DataFolder::InstalledCandidates(const std::string& executableFolder)
{
    if (executableFolder.empty())
        return {};
    // An executable in /usr/bin gives the prefix /usr, and so /usr/share/oremba and
    // /usr/share/games/oremba.
    const fs::path prefix = fs::path(executableFolder).parent_path();
    return {(prefix / "share/oremba").string(), (prefix / "share/games/oremba").string()};
}

bool DataFolder::Writable(const std::string& folder)
{
    // The game's saves folder is named from the working folder ("./data/..."), as the game names it.
    const fs::path saves = fs::path(GameFacts::Get().savesFolder).lexically_normal().relative_path();
    // The saves path was made relative because joining an absolute path would replace `folder`
    // altogether. A saves folder that does not exist yet makes the answer false.
    return WritableFolder(fs::path(folder) / "data") &&
           (saves.empty() || WritableFolder(fs::path(folder) / saves));
}

bool DataFolder::Enter()
{
    std::error_code error;
    const std::string working = fs::current_path(error).string();
    const std::string executable = ExecutableFolder();
    std::vector<std::string> folders = Candidates(working, executable);
    // Marks where the installed candidates begin; the index of the chosen folder is compared with
    // it below.
    const size_t ownCandidates = folders.size();
    for (const std::string& folder : InstalledCandidates(executable))
        folders.push_back(folder);
    for (size_t i = 0; i < folders.size(); ++i)
    {
        const std::string& folder = folders[i];
        if (!IsFolder(fs::path(folder) / "data"))
            continue;
        if (folder != working)
        {
            fs::current_path(folder, error);
            if (error)
            {
                Fail("The game's data is in " + folder +
                     "/data, but that folder cannot be entered: " + error.message());
                return false;
            }
        }
        // Relative, as the working folder is the chosen one by now.
        if (!IsFolder("./data/Shaders"))
        {
            Fail("The game's shaders are missing: there is no folder " + folder +
                 "/data/Shaders, so nothing could be drawn.");
            return false;
        }
        ChoosePlayerFolder(folder, i >= ownCandidates);
        return true;
    }
    // No candidate had a data folder, so the message lists each place tried, in search order.
    std::string looked;
    for (const std::string& folder : folders)
        looked += "\n" + folder + "/data";
    Fail("The game's data folder was not found. Looked for it in:" + looked);
    return false;
}

} // namespace Engine
