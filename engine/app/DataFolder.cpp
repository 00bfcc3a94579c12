/*
 * Finds the folder that holds the game's data and makes it the working folder, so that relative
 * "./data" paths work wherever the program was started. Enter tries the candidates in order, and
 * the first with a data folder decides the outcome, even if it then proves unusable. Failures are
 * shown in a message box and returned as false.
 */
#include "engine/app/DataFolder.h"

#include "engine/core/Console.h"
#include "engine/platform/Platform.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Engine
{

namespace
{
// With the error code, a path that cannot be examined counts as no folder instead of throwing.
bool IsFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

void Fail(const std::string& text)
{
    Platform::Get().ShowMessageBox(text, "ERROR", MessageBoxIcon::Error);
}
} // namespace

// Reads Linux's link to the running executable; empty if that fails, and Candidates then offers
// only the working folder.
std::string DataFolder::ExecutableFolder()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

// The working folder comes first, so it wins over an installed copy. From "/home/u" with the
// executable in "/opt/game/bin", the list is "/home/u", "/opt/game/bin", "/opt/game".
std::vector<std::string> DataFolder::Candidates(const std::string& workingFolder,
                                                const std::string& executableFolder)
{
    std::vector<std::string> folders{workingFolder};
    if (!executableFolder.empty())
    {
        const fs::path beside(executableFolder);
        for (const fs::path& folder : {beside, beside.parent_path()})
            if (!folder.empty() && folder.string() != workingFolder)
                folders.push_back(folder.string());
    }
    return folders;
}

bool DataFolder::Enter()
{
    std::error_code error;
    const std::string working = fs::current_path(error).string();
    const std::vector<std::string> folders = Candidates(working, ExecutableFolder());
    for (const std::string& folder : folders)
    {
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
            Console::Out() << "Reading the game's data from " << folder << "/data\n";
        }
        // The relative path is right here because the working folder is now `folder`.
        if (!IsFolder("./data/Shaders"))
        {
            Fail("The game's shaders are missing: there is no folder " + folder +
                 "/data/Shaders, so nothing could be drawn.");
            return false;
        }
        return true;
    }
    std::string looked;
    for (const std::string& folder : folders)
        looked += "\n" + folder + "/data";
    Fail("The game's data folder was not found. Looked for it in:" + looked);
    return false;
}

} // namespace Engine
