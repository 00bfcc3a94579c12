#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ToolCommon
{

/// The sources (.h and .cpp) of engine/ and game/ below a root folder, as the source checks read them.
class SourceTree
{
  public:
    struct Source
    {
        std::string file;            ///< relative to the root, with '/' separators
        std::filesystem::path path;  ///< where to open it
    };

    /// Every source in walking order, engine/ first; a missing top folder gives none.
    static std::vector<Source> List(const std::filesystem::path& root);
    /// The lines of the file, without their line ends.
    static std::vector<std::string> Lines(const std::filesystem::path& path);
};

} // namespace ToolCommon
