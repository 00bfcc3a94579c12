#pragma once
#include "engine/app/SceneWatcher.h"
#include "engine/core/Transform2D.h"

#include <optional>
#include <string>

namespace Engine
{

/// Reloads the running scene when its file, or a file it names, changes on disk (oremba --scene FILE
/// --watch). Before a reload every changed scene or object file is read: one that does not parse
/// leaves the running scene as it is and stands as the error (file, line, reason) until a later
/// save reads. A reload keeps the main camera's placement and puts the character (the game's
/// GameFacts::characterName) back where it stood.
class HotReload
{
  public:
    /// Files are looked at this often (seconds of the platform clock): a change is seen well within
    /// half a second.
    static constexpr double PollInterval = 0.1;

    explicit HotReload(std::string scenePath);
    /// After every scene load: starts watching when the watched scene is the one running, and puts
    /// the camera and the character back after a reload.
    void SceneStarted();
    /// Once a frame: looks at the files when the interval has passed, and asks for a reload when one
    /// changed and everything changed reads.
    void FrameEnded();
    /// The error of the last changed file that did not read ("file:line: reason"), empty when none.
    const std::string& Error() const { return error; }
    /// Reloads asked for so far.
    int Reloads() const { return reloads; }

  private:
    bool ChangedFilesRead(const std::vector<std::string>& changed);
    void Remember();
    void PutBack();

    std::string scenePath;
    SceneWatcher watcher;
    bool watching = false;
    double nextPoll = 0.0;
    std::string error;
    int reloads = 0;
    bool reloading = false;
    std::optional<Transform2D> camera;
    std::optional<Transform2D> player;
};

} // namespace Engine
