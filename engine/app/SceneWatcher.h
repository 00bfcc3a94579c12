#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

/// The files a scene is made of, watched for changes on disk: the scene file itself and every file
/// its text names by a "./data/..." path (textures, sounds, meshes, viewports, programs, object
/// files), and in turn what the programs and object files name. Only polled: Changed compares each
/// file's modification time and size with what it saw last.
class SceneWatcher
{
  public:
    /// Follows names this many files deep (scene, object file, program, shader).
    static constexpr int MaxDepth = 4;
    /// No scene names more files than this; the rest are not watched.
    static constexpr size_t MaxFiles = 4096;

    /// Reads the scene file and what it names, and takes their state as the unchanged one.
    void Watch(const std::string& scenePath);
    /// The watched files whose state differs from the last look (a file that appeared, vanished,
    /// or was written); each change is reported once.
    std::vector<std::string> Changed();
    /// The watched file and the files that named it, up to the scene (nearest first): what a change
    /// of `path` makes stale.
    std::vector<std::string> NamersOf(const std::string& path) const;
    const std::string& ScenePath() const { return scene; }
    size_t FileCount() const { return files.size(); }

  private:
    struct Watched
    {
        std::string path;
        size_t namer = 0; // index of the file that named it (the scene names itself)
        int64_t modified = -1; // nanoseconds; -1 while the file is missing
        int64_t size = -1;
    };
    void Add(const std::string& path, size_t namer, int depth);
    static void Look(Watched& file);

    std::string scene;
    std::vector<Watched> files;
};

} // namespace Engine
