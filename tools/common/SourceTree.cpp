/*
 * Collects the C++ sources under two fixed top folders, each with a root-relative name for
 * messages and a path for opening, and splits a file into lines; it keeps no state between calls.
 */
#include "SourceTree.h"

#include <fstream>

namespace fs = std::filesystem;

namespace ToolCommon
{

std::vector<SourceTree::Source> SourceTree::List(const fs::path& root)
{
    std::vector<Source> sources;
    for (const char* top : {"engine", "game"})
    {
        if (!fs::is_directory(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            sources.push_back({fs::relative(entry.path(), root).generic_string(), entry.path()});
        }
    }
    return sources;
}

std::vector<std::string> SourceTree::Lines(const fs::path& path)
{
    std::vector<std::string> lines;
    // A file that cannot be opened ends the loop at once, so it gives no lines, just as an empty
    // file does.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace ToolCommon
