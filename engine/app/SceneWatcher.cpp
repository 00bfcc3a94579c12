/*
 * Starting from the scene file, collects quoted "./data/..." names depth first into one flat list,
 * where each entry keeps the index of the file that first named it. Watch rebuilds that list and
 * its baseline, Changed compares the disk with the baseline and moves it forward, and NamersOf
 * follows the indices back to entry 0. Changed never reads the texts again, so a name newly
 * written into a file is watched only after another Watch.
 */
#include "engine/app/SceneWatcher.h"

#include "engine/core/RegularFile.h"

#include <algorithm>
#include <sys/stat.h>

namespace Engine
{

namespace
{
bool NamesOthers(const std::string& path)
{
    const auto endsWith = [&path](const char* tail)
    {
        const std::string t(tail);
        return path.size() >= t.size() && path.compare(path.size() - t.size(), t.size(), t) == 0;
    };
    return endsWith(".xml") || endsWith(".program");
}

/// Every quoted "./data/..." path of the text, in order, each once.
std::vector<std::string> NamedPaths(const std::string& text)
{
    std::vector<std::string> paths;
    size_t at = 0;
    while ((at = text.find("\"./data/", at)) != std::string::npos)
    {
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos)
            break;
        // Drops both quotes: for "./data/a.png" with its opening quote at 0 and closing quote at
        // 13, this takes 12 characters from 1.
        std::string path = text.substr(at + 1, end - at - 1);
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(std::move(path));
        at = end + 1;
    }
    return paths;
}
} // namespace

void SceneWatcher::Watch(const std::string& scenePath)
{
    scene = scenePath;
    files.clear();
    Add(scenePath, 0, 0);
}

// A file named by several others keeps only its first namer. The entry is pushed before its own
// names are followed, so files that name each other end the recursion at the duplicate check, and
// a namer's index is always below that of the files it named.
void SceneWatcher::Add(const std::string& path, size_t namer, int depth)
{
    if (files.size() >= MaxFiles)
        return;
    for (const Watched& file : files)
        if (file.path == path)
            return;
    Watched file{path, namer};
    // The state is taken before the text is read, so a write landing in between still shows up in
    // the next Changed.
    Look(file);
    files.push_back(file);
    const size_t self = files.size() - 1;
    std::string text;
    // At MaxDepth a file is still listed and watched; only the names inside it are not followed.
    if (depth >= MaxDepth || !NamesOthers(path) || RegularFile::Probe(path) != RegularFile::Kind::Regular ||
        !RegularFile::Read(path, text))
        return;
    for (const std::string& named : NamedPaths(text))
        Add(named, self, depth + 1);
}

void SceneWatcher::Look(Watched& file)
{
    struct stat info
    {
    };
    if (::stat(file.path.c_str(), &info) != 0)
    {
        file.modified = -1;
        file.size = -1;
        return;
    }
    file.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    file.size = static_cast<int64_t>(info.st_size);
}

std::vector<std::string> SceneWatcher::Changed()
{
    std::vector<std::string> changed;
    for (Watched& file : files)
    {
        const int64_t modified = file.modified;
        const int64_t size = file.size;
        Look(file);
        if (file.modified != modified || file.size != size)
            changed.push_back(file.path);
    }
    return changed;
}

std::vector<std::string> SceneWatcher::NamersOf(const std::string& path) const
{
    std::vector<std::string> chain;
    // The list's size stands for "not found", which gives an unwatched path an empty chain.
    size_t index = files.size();
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].path == path)
            index = i;
    // Each file is named by one listed before it, so the walk ends at the scene.
    while (index < files.size())
    {
        chain.push_back(files[index].path);
        // The scene is its own namer, so without this stop the walk would circle on entry 0
        // forever.
        if (index == 0)
            break;
        index = files[index].namer;
    }
    return chain;
}

} // namespace Engine
