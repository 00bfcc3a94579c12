/*
 * Carries out the command line: it checks the paths, wraps the platform for recording or
 * replaying, and reports the outcome. Prepare comes first and installs the platform; SettingsRead
 * then lays the options or the recording's header over the settings; SceneLoopEnded compares or
 * saves the run; Finish prints the result. The header data in `start` links these steps: filled
 * from the file in a replay, from the live game in a recording. Refusals and failures gather in
 * `failure`, which decides the exit status when the application itself reports none.
 */
#include "engine/app/Launch.h"

#include "engine/app/Application.h"
#include "engine/app/DesignerTools.h"
#include "engine/app/GameFacts.h"
#include "engine/app/IProgressRecord.h"
#include "engine/core/Console.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/RegularFile.h"
#include "engine/objects/Scene.h"
#include "engine/physics/PoseHash.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ReplayPlayer.h"
#include "engine/platform/ReplayRecorder.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/window/WindowManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace
{

// Checks in the order type, then permission, and leaves the system's own wording in `reason`. A
// folder passes stat and may well be readable, which is why the type is asked for.
bool ReadableFile(const std::string& path, std::string& reason)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
    {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode))
    {
        reason = "not a regular file";
        return false;
    }
    if (::access(path.c_str(), R_OK) != 0)
    {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

// Decides whether a recording may be saved under `path` before a game is played for it. The file
// need not exist yet, but its folder must.
bool WritableFolderOf(const std::string& path, std::string& reason)
{
    const size_t slash = path.find_last_of('/');
    // "runs/a.rep" gives "runs", a bare "a.rep" gives ".", and "/a.rep" gives "/", where the plain
    // substring would be empty.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat info
    {
    };
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        reason = "the folder " + folder + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0)
    {
        reason = "the folder " + folder + " is not writable";
        return false;
    }
    // Nothing found under the name: a new file will be made.
    if (::stat(path.c_str(), &info) != 0)
        return true;
    if (!S_ISREG(info.st_mode))
    {
        reason = "it is not a regular file";
        return false;
    }
    // A slip of the keyboard must not replace a scene or a save with a recording.
    if (info.st_size > 0)
    {
        std::string head;
        std::string problem;
        // The mark must open the file and be followed by a space, so a longer word that merely
        // begins alike does not pass. A read that fails is refused in the same way. An empty file
        // never gets here and may be replaced.
        if (!RegularFile::Read(path, head, problem, static_cast<long long>(ReplayFile::MaxFileBytes)) ||
            head.rfind(std::string(ReplayFile::Magic) + " ", 0) != 0)
        {
            reason = "it exists and is not a replay file";
            return false;
        }
    }
    return true;
}

std::string HashLine(const PoseHash& pose, uint32_t frames)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s%016llx (%u bodies, %u frames)", Launch::PoseHashLine,
                  static_cast<unsigned long long>(pose.hash), pose.bodies, frames);
    return text;
}

std::string Hex(uint64_t value)
{
    // Sixteen digits and the closing zero; the padding gives every hash the same width, so two of
    // them compare by eye.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

Launch::Launch(CommandLine commandLine) : options(std::move(commandLine))
{
    std::error_code error;
    // Taken now because the working folder may change before the paths are used. On an error the
    // folder stays empty, and FromStart then returns paths as they are.
    startFolder = std::filesystem::current_path(error).string();
}

// Makes a path typed by the player mean what it meant in the folder the game was started from.
// Started in "/work" and now elsewhere, "a.xml" becomes "/work/a.xml"; while the working folder is
// still "/work" it stays "a.xml".
std::string Launch::FromStart(const std::string& path) const
{
    if (path.empty() || path.front() == '/' || startFolder.empty())
        return path;
    std::error_code error;
    if (std::filesystem::current_path(error).string() == startFolder)
        return path;
    return (std::filesystem::path(startFolder) / path).string();
}

// Defined here, where DesignerTools is a complete type, which deleting it through its unique_ptr
// requires.
Launch::~Launch() = default;

void Launch::Refuse(const std::string& line)
{
    Console::Out() << line << '\n';
    Console::Flush();
    failure = 1;
}

// Everything that can be refused is checked before the platform is installed, so a false return
// leaves none behind. Recording is looked at first: with both paths given, the replay path is not
// used. Messages show the paths as typed, not as resolved.
bool Launch::Prepare(std::unique_ptr<IPlatform> backend)
{
    scenePath = FromStart(options.scenePath);
    recordPath = FromStart(options.recordPath);
    replayPath = FromStart(options.replayPath);
    std::string reason;
    if (!options.scenePath.empty() && !ReadableFile(scenePath, reason))
    {
        Refuse("Scene " + options.scenePath + " cannot be read: " + reason);
        return false;
    }
    if (!options.recordPath.empty())
    {
        if (!WritableFolderOf(recordPath, reason))
        {
            Refuse("Cannot record to " + options.recordPath + ": " + reason);
            return false;
        }
        auto wrapped = std::make_unique<ReplayRecorder>(std::move(backend));
        // The wrapper owns the real backend, and the platform will own the wrapper; `recorder`,
        // like `player` below, is only a view of it and must not be deleted here.
        recorder = wrapped.get();
        backend = std::move(wrapped);
    }
    else if (!options.replayPath.empty())
    {
        ReplayFile file;
        if (!file.Load(replayPath, reason))
        {
            Refuse("Replay " + options.replayPath + " cannot be played: " + reason);
            return false;
        }
        // The scene path in the header is taken as it stands, against the present working folder,
        // unlike the paths from the command line.
        if (!ReadableFile(file.start.scene, reason))
        {
            Refuse("Replay " + options.replayPath + " cannot be played: its scene " + file.start.scene +
                   " cannot be read (" + reason + ")");
            return false;
        }
        // Read now so that a record the game cannot take is refused before the window opens; read
        // again once the settings file has been read, over what that file set.
        if (IProgressRecord* progress = GameFacts::Progress();
            progress && !progress->ReadReplayText(file.start.progress))
        {
            Refuse("Replay " + options.replayPath + " cannot be played: its header is corrupt (progress)");
            return false;
        }
        // Copied before the next line moves the file into the player; SettingsRead needs the
        // header later.
        start = file.start;
        auto wrapped = std::make_unique<ReplayPlayer>(std::move(backend), std::move(file));
        player = wrapped.get();
        backend = std::move(wrapped);
    }
    Platform::Install(std::move(backend));
    // The application keeps a plain pointer, so this object must outlive the application's use of
    // its hooks.
    Application::Instance()->hooks = this;
    if (!options.scenePath.empty())
        tools = std::make_unique<DesignerTools>(scenePath, options.watch);
    return true;
}

void Launch::SceneStarted()
{
    if (tools)
        tools->SceneStarted();
}

void Launch::StepEnded()
{
    if (tools)
        tools->StepEnded();
}

void Launch::FrameEnded()
{
    if (tools)
        tools->FrameEnded();
}

// A width or height of zero or less keeps the present size; the full screen state is applied
// either way.
void Launch::ApplyWindow(bool fullscreen, int width, int height) const
{
    Window* window = WindowManager::Instance()->mainWindow;
    if (!window)
        return;
    if (width > 0 && height > 0)
    {
        // The size is set on a window, not on a full screen. Asked for 1280 x 720 in full screen,
        // a full screen window is switched back, sized, and switched to full screen again below.
        if (window->fullscreen)
            window->ToggleFullscreen();
        window->SetWindowed(true, static_cast<float>(width), static_cast<float>(height));
    }
    if (window->fullscreen != fullscreen)
        window->ToggleFullscreen();
}

// Runs after the settings file has been applied, so that the command line or the recording's
// header wins over it. A replay takes everything from the header and returns early; the window
// options of the command line do not count there.
void Launch::SettingsRead()
{
    Scene* scene = Scene::Instance();
    IProgressRecord* progress = GameFacts::Progress();
    if (player)
    {
        ApplyWindow(start.fullscreen, start.width, start.height);
        // Cursor positions are window pixels: a full screen of another size reads them elsewhere.
        if (const Window* window = WindowManager::Instance()->mainWindow;
            window && (static_cast<int>(window->width) != start.width ||
                       static_cast<int>(window->height) != start.height))
            Console::Out() << "Replay: the window is " << window->width << " x " << window->height
                           << " where the recording's was " << start.width << " x " << start.height
                           << "; the replay may go another way\n";
        if (progress)
            progress->ReadReplayText(start.progress);
        scene->nextPath = start.scene;
        RandomGenerator::Instance()->Seed(start.seed);
        Console::Out() << "Replaying " << options.replayPath << ": " << player->File().frames.size()
                       << " frames of " << start.scene
                       << " (frames of exactly 1/60 s of game time, paced by the clock; vsync is off)\n";
        return;
    }
    const Window* window = WindowManager::Instance()->mainWindow;
    // FromSettings repeats the window's present state, so ApplyWindow leaves it in the mode the
    // settings gave it.
    const bool fullscreen = options.windowMode == CommandLine::WindowMode::FromSettings
                                ? window && window->fullscreen
                                : options.windowMode == CommandLine::WindowMode::Fullscreen;
    ApplyWindow(fullscreen, options.width, options.height);
    if (!options.scenePath.empty())
        scene->nextPath = scenePath;
    if (!recorder)
        return;
    // The first scene is written out by name, so the replay does not depend on what the game's
    // default is by then.
    start.scene = scene->nextPath.empty() ? GameFacts::Get().firstScene : scene->nextPath;
    // Drawn once and used twice, for the header and for the generator below: a replay seeded from
    // the header draws the same random numbers.
    start.seed = std::random_device()();
    // Read after ApplyWindow, so the header holds the size the window really has, not the one
    // asked for.
    start.width = window ? static_cast<int>(window->width) : 960;
    start.height = window ? static_cast<int>(window->height) : 540;
    start.fullscreen = window && window->fullscreen;
    start.progress = progress ? progress->ReplayText() : std::string();
    scene->nextPath = start.scene;
    RandomGenerator::Instance()->Seed(start.seed);
    Console::Out() << "Recording to " << options.recordPath
                   << " (frames of exactly 1/60 s of game time, paced by the clock; vsync is off)\n";
}

// Only recordings and replays have a result to report. The lines are kept in `closingLines` for
// Finish instead of being printed at once.
void Launch::SceneLoopEnded()
{
    if (!recorder && !player)
        return;
    const PoseHash pose = PoseHash::OfPhysicsWorld();
    std::ostringstream closing;
    if (recorder)
    {
        // The final pose hash goes into the file; a later replay holds its own against it.
        const std::string bytes = recorder->Finish(start, pose.hash);
        if (AtomicFile::Write(recordPath, bytes))
            closing << "Recorded " << recorder->FrameCount() << " frames to " << options.recordPath << '\n';
        else
            failure = 1;
        closing << HashLine(pose, recorder->FrameCount()) << '\n';
    }
    else
    {
        const ReplayFile& file = player->File();
        // A game that runs on past the recording counts more frames than the file has: 620 against
        // 600 is reported as 600 played.
        const uint32_t played =
            std::min<uint32_t>(player->FrameCount(), static_cast<uint32_t>(file.frames.size()));
        // These lines explain how the run ended, at most one of them, with a closed window named
        // first. They do not touch the exit status; the verdict below does.
        if (player->ClosedByUser())
            closing << "Replay: the window was closed after " << played << " of " << file.frames.size()
                    << " frames\n";
        else if (player->RanOut())
            closing << "Replay: the game went on past the recording's " << file.frames.size() << " frames\n";
        else if (player->FrameCount() < file.frames.size())
            closing << "Replay: the game ended after " << played << " of the recording's "
                    << file.frames.size() << " frames\n";
        // An equal hash alone is not enough. A replay that stops after 400 of 600 frames with all
        // bodies already at rest could have the same hash, so the frame count must agree as well.
        if (pose.hash == file.poseHash && !player->RanOut() && player->FrameCount() == file.frames.size())
            closing << "Replay: matches the recording\n";
        else
        {
            closing << "Replay: differs from the recording (recorded " << Hex(file.poseHash) << ")\n";
            failure = 1;
        }
        closing << HashLine(pose, played) << '\n';
    }
    closingLines = closing.str();
}

int Launch::Status(int applicationStatus) const
{
    // The application's own error goes first: 3 stays 3 whatever `failure` says, while 0 with a
    // failed replay becomes 1.
    return applicationStatus != 0 ? applicationStatus : failure;
}

int Launch::Finish(int applicationStatus)
{
    if (!closingLines.empty())
    {
        Console::Out() << closingLines;
        // Cleared once printed, so a second call repeats nothing and only gives the status again.
        closingLines.clear();
    }
    Console::Flush();
    return Status(applicationStatus);
}

} // namespace Engine
