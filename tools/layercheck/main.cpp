// Checks every #include under engine/ and game/ against the graph of the layers file: an include may
// point only to the file's own folder or a folder it reaches through its declared uses (never up, never
// sideways to a folder beside it), and the headers of a Debian library only from the folders that
// declare it. Prints the graph it checked and each wrong include; exits 1 on any, 0 when all hold.
#include "LayerMap.h"
#include "SourceTree.h"

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

struct Library
{
    const char* name;
    // Compared with the start of the path between the angle brackets, so "SDL" covers
    // <SDL2/SDL.h>.
    const char* headerPrefix;
};

// Header prefixes of the Debian libraries the layers file may name.
constexpr Library Libraries[] = {
    {"sdl2", "SDL"},       {"openal", "AL/"},        {"mpg123", "mpg123"}, {"box2d", "box2d/"},
    {"tinyxml2", "tinyxml2"}, {"stb", "stb"},        {"gl", "GL/"},
};

std::string FolderOf(const std::string& relativePath)
{
    // "engine/core/File.h" gives "engine/core", with forward slashes on any platform so that it
    // can match the names in the layers file.
    return fs::path(relativePath).parent_path().generic_string();
}

// Why `to` is out of reach of `from`: it stands above `from` (it reaches `from`), or beside it.
const char* Direction(const LayerCheck::LayerMap& layers, const std::string& from, const std::string& to)
{
    if (!layers.Declared(to))
        return "which the layers file does not declare";
    return layers.MayInclude(to, from) ? "which is above it" : "which is beside it (neither uses the other)";
}

void PrintGraph(const LayerCheck::LayerMap& layers)
{
    std::printf(
        "Layer graph, bottom to top (a folder includes itself and what it reaches through its uses):\n");
    for (const std::string& folder : layers.Order())
    {
        std::printf("  %-24s uses", folder.c_str());
        const std::vector<std::string>& uses = layers.Uses(folder);
        if (uses.empty())
            std::printf(" nothing");
        for (const std::string& use : uses)
            std::printf(" %s", use.c_str());
        std::printf("  (reaches %zu)\n", layers.ReachCount(folder));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    const std::string layersFile = (argc > 2 ? fs::path(argv[2]) : root / "layers.txt").string();
    std::vector<std::string> problems;
    LayerCheck::LayerMap layers;
    if (!layers.Read(layersFile, problems))
    {
        for (const std::string& p : problems)
            std::printf("%s\n", p.c_str());
        return 1;
    }

    const std::regex quoted(R"(^\s*#\s*include\s*"((engine|game)/[^"]+)\")");
    const std::regex angled(R"(^\s*#\s*include\s*<([^>]+)>)");
    size_t files = 0;
    size_t includes = 0;
    size_t wrong = 0;
    for (const ToolCommon::SourceTree::Source& source : ToolCommon::SourceTree::List(root))
    {
        const std::string& file = source.file;
        const std::string folder = FolderOf(file);
        ++files;
        if (!layers.Declared(folder))
        {
            std::printf("%s: its folder %s is not declared in the layers file\n", file.c_str(),
                        folder.c_str());
            ++wrong;
            continue;
        }
        int lineNumber = 0;
        for (const std::string& line : ToolCommon::SourceTree::Lines(source.path))
        {
            ++lineNumber;
            std::smatch match;
            if (std::regex_search(line, match, quoted))
            {
                ++includes;
                const std::string target = FolderOf(match[1].str());
                if (!layers.MayInclude(folder, target))
                {
                    std::printf("%s:%d: %s may not include %s, %s (\"%s\")\n", file.c_str(), lineNumber,
                                folder.c_str(), target.c_str(), Direction(layers, folder, target),
                                match[1].str().c_str());
                    ++wrong;
                }
            }
            else if (std::regex_search(line, match, angled))
            {
                const std::string header = match[1].str();
                for (const Library& library : Libraries)
                {
                    if (header.rfind(library.headerPrefix, 0) != 0)
                        continue;
                    ++includes;
                    if (!layers.MayUseLibrary(folder, library.name))
                    {
                        std::printf("%s:%d: %s may not include the headers of %s (<%s>)\n", file.c_str(),
                                    lineNumber, folder.c_str(), library.name, header.c_str());
                        ++wrong;
                    }
                }
            }
        }
    }
    PrintGraph(layers);
    std::printf("%zu files, %zu includes checked, %zu wrong-way includes\n", files, includes, wrong);
    return wrong == 0 ? 0 : 1;
}
