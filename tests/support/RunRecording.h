#pragma once
#include "engine/platform/IPlatform.h"
#include "engine/platform/ReplayFile.h"

#include <memory>
#include <string>

namespace Engine
{
class ReplayRecorder;
}

namespace Testing
{

/// A whole-game fixture's run recorded as the game's --record records one, when OREMBA_RECORD_REPLAYS
/// names a folder: the file is "<folder>/<test suite>.<test name>.replay". tests/replays holds such
/// recordings, which every build must play to the same pose hash.
class RunRecording
{
  public:
    /// Whether runs are to be recorded (the folder is named).
    static bool Wanted();
    /// Wraps the backend in the recorder and names the file after the running test.
    std::unique_ptr<Engine::IPlatform> Wrap(std::unique_ptr<Engine::IPlatform> inner);
    bool Active() const { return recorder != nullptr; }
    /// The run starts here: the start is kept for the file and the random generator seeded with its seed.
    void Begin(const Engine::ReplayStart& runStart);
    /// Writes the recording, with the pose hash of the world as it stands; the recording ends.
    void Write();

  private:
    Engine::ReplayRecorder* recorder = nullptr; // owned by the platform
    Engine::ReplayStart start;
    std::string path;
};

} // namespace Testing
