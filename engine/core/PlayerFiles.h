#pragma once
#include <string>

namespace Engine
{

/// Where the files the game writes for the player live (settings, backups, checkpoints, reload sets,
/// sandbox saves, screenshots). The game names them as data files ("./data/Saves/settings.xml").
/// While no player folder is set (a run from a writable data folder) those names are used as they
/// stand. With one set (an installed, read-only game) every name below "./data/" maps to the same
/// name below that folder: "./data/Saves/x.xml" is "<folder>/Saves/x.xml". Writes always go to the
/// mapped name; reads take the mapped file when it exists and the data folder's otherwise, so files an
/// earlier run left in the data folder are still found. Paths outside "./data/" never change.
class PlayerFiles
{
  public:
    /// Sets the player folder; empty: the files stay in the data folder.
    static void UseFolder(const std::string& folder);
    /// The player folder, empty while the files stay in the data folder.
    static const std::string& Folder();

    /// The player folder of an installed game: $XDG_DATA_HOME/oremba when XDG_DATA_HOME is an absolute
    /// path, otherwise $HOME/.local/share/oremba; empty when neither is known.
    static std::string HomeFolder(const char* xdgDataHome, const char* home);

    /// The name a data path has in the player folder (the path itself while there is none).
    static std::string Map(const std::string& path);
    /// The path to write a file to, with its folder made when it is missing.
    static std::string ForWriting(const std::string& path);
    /// The path to read a file from: the player folder's copy when there is one, else the path itself.
    static std::string ForReading(const std::string& path);
};

} // namespace Engine
