#include "engine/core/PlayerFiles.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace Engine
{

namespace
{
std::string& PlayerFolder()
{
    static std::string folder;
    return folder;
}

/// The part of a data path below the data folder ("Saves/x.xml"), or false for any other path.
bool BelowData(std::string_view path, std::string_view& rest)
{
    for (std::string_view prefix : {"./data/", "data/"})
        if (path.substr(0, prefix.size()) == prefix)
        {
            rest = path.substr(prefix.size());
            while (!rest.empty() && rest.front() == '/')
                rest.remove_prefix(1);
            return true;
        }
    return false;
}
} // namespace

void PlayerFiles::UseFolder(const std::string& folder)
{
    PlayerFolder() = folder;
    while (PlayerFolder().size() > 1 && PlayerFolder().back() == '/')
        PlayerFolder().pop_back();
}

const std::string& PlayerFiles::Folder()
{
    return PlayerFolder();
}

std::string PlayerFiles::HomeFolder(const char* xdgDataHome, const char* home)
{
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return (fs::path(xdgDataHome) / "oremba").string();
    if (home && home[0] == '/')
        return (fs::path(home) / ".local/share/oremba").string();
    return {};
}

std::string PlayerFiles::Map(const std::string& path)
{
    std::string_view rest;
    if (Folder().empty() || !BelowData(path, rest))
        return path;
    std::string mapped = Folder();
    mapped += '/';
    mapped += rest;
    return mapped;
}

std::string PlayerFiles::ForWriting(const std::string& path)
{
    std::string mapped = Map(path);
    if (mapped != path)
    {
        // A failure shows when the file itself is written, with that file's name.
        std::error_code error;
        fs::create_directories(fs::path(mapped).parent_path(), error);
    }
    return mapped;
}

std::string PlayerFiles::ForReading(const std::string& path)
{
    std::string mapped = Map(path);
    std::error_code error;
    if (mapped != path && fs::symlink_status(mapped, error).type() == fs::file_type::not_found)
        return path;
    return mapped;
}

} // namespace Engine
