#pragma once
#include <string>
#include <vector>

namespace Engine
{

/// The game reads everything from "./data". Started from another folder (a terminal in the build
/// folder, a desktop launcher), it looks for the data beside its executable instead, in the
/// executable's folder and in the one above it (where the repository keeps it), then where an
/// installed game keeps it ("../share/oremba", "../share/games/oremba" from the executable), and
/// makes that the working folder. Without any data, or without its shaders, the game cannot show
/// anything: one message says where it looked, and the game ends.
///
/// The player's files are written beside the data when its folder is writable; for an installed
/// game, or data the player cannot write, they go to the player folder (PlayerFiles::HomeFolder).
class DataFolder
{
  public:
    /// The folder the game's own executable lies in.
    static std::string ExecutableFolder();
    /// Folders holding "data", in the order they are tried: the working folder, then those beside
    /// the executable.
    static std::vector<std::string> Candidates(const std::string& workingFolder,
                                               const std::string& executableFolder);
    /// Folders below the executable's prefix where an installed game keeps its data.
    static std::vector<std::string> InstalledCandidates(const std::string& executableFolder);
    /// True when the game can write its files among the data of `folder` ("data" and the game's saves
    /// folder, GameFacts::savesFolder).
    /// Root may write anywhere, so for root a folder counts only while its owner may write it.
    static bool Writable(const std::string& folder);
    /// Makes the working folder one that holds the game's data; false (after one message box) when
    /// there is none or its shaders are missing. Chooses where the player's files go and says both
    /// folders on one console line.
    static bool Enter();
};

} // namespace Engine
