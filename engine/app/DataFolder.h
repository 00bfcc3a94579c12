#pragma once
#include <string>
#include <vector>

namespace Engine
{

/// The game reads everything from "./data" and writes its saves there. Started from another folder
/// (a terminal in the build folder, a desktop launcher), it looks for the data beside its executable
/// instead, in the executable's folder and in the one above it (where the repository keeps it), and
/// makes that the working folder. Without any data, or without its shaders, the game cannot show
/// anything: one message says where it looked, and the game ends.
class DataFolder
{
  public:
    /// The folder the game's own executable lies in.
    static std::string ExecutableFolder();
    /// Folders holding "data", in the order they are tried: the working folder, then those beside
    /// the executable.
    static std::vector<std::string> Candidates(const std::string& workingFolder,
                                               const std::string& executableFolder);
    /// Makes the working folder one that holds the game's data; false (after one message box) when
    /// there is none or its shaders are missing.
    static bool Enter();
};

} // namespace Engine
