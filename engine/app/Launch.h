#pragma once
#include "engine/app/CommandLine.h"
#include "engine/app/RunHooks.h"
#include "engine/platform/ReplayFile.h"

#include <memory>

namespace Engine
{

class DesignerTools;
class IPlatform;
class ReplayPlayer;
class ReplayRecorder;

/// One run of the game as the command line asks for it: the first scene, the window for this run,
/// and a recording (--record) or a replay (--replay) of the platform's input. Prepare comes before the
/// main window exists (it may come after the game moved to its data folder: the options' files are
/// named from the folder the Launch was made in); the hooks then act inside the application's scene loop. A
/// replay that cannot be read is refused before anything starts. It must outlive the application's run.
class Launch final : public RunHooks
{
  public:
    explicit Launch(CommandLine options);
    ~Launch() override;
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    /// Checks the files the options name, installs the backend (wrapped for a recording or a replay)
    /// and hooks into the application. False, with a console line, when the run must not start.
    bool Prepare(std::unique_ptr<IPlatform> backend);
    void SettingsRead() override;
    void SceneStarted() override;
    void StepEnded() override;
    void FrameEnded() override;
    void SceneLoopEnded() override;
    /// The editing mode and the reload of a run started on a scene file; null for any other run.
    DesignerTools* Tools() const { return tools.get(); }
    /// The process's exit status: the application's, or 1 when the run could not start, its recording
    /// could not be written or its replay went another way than the recording.
    int Status(int applicationStatus = 0) const;
    /// After the application has shut down: prints how a recording or replay ended, the pose hash line
    /// last of all, and returns Status(applicationStatus).
    int Finish(int applicationStatus);

    /// Printed last by recordings and replays: "Pose hash: <16 hex digits> (<bodies> bodies, <frames>
    /// frames)".
    static constexpr const char* PoseHashLine = "Pose hash: ";

  private:
    void ApplyWindow(bool fullscreen, int width, int height) const;
    void Refuse(const std::string& line);
    /// A path of the command line, named from the folder the game started in (it may have moved to
    /// its data folder since).
    std::string FromStart(const std::string& path) const;

    CommandLine options;
    std::string startFolder;
    std::string scenePath;
    std::string recordPath;
    std::string replayPath;
    ReplayRecorder* recorder = nullptr; // owned by the platform
    ReplayPlayer* player = nullptr;     // owned by the platform
    ReplayStart start;
    std::unique_ptr<DesignerTools> tools;
    int failure = 0;
    std::string closingLines;
};

} // namespace Engine
