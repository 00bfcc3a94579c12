#pragma once
#include "support/EngineTest.h"
#include "support/RunRecording.h"

#include "engine/app/RunHooks.h"
#include "engine/core/Vec2.h"
#include "engine/platform/ReplayFile.h"
#include "engine/platform/test/TestPlatform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class b2Body;

namespace Engine
{
class Application;
class GameObject;
class ReplayPlayer;
class MenuSystem;
} // namespace Engine

namespace Game
{
class BrushManager;
class MenuManager;
class PlayerController;
}

namespace Testing
{

/// The whole game (every engine system and the game's menu manager) playing a shipped scene file over
/// the test backend, in a scratch copy of the data folder, driven by a script as a player would drive
/// it: keys and mouse buttons go down and up at frame starts, the cursor moves to world points, the
/// virtual clock moves 1/60 s a frame, so a script gives the same run every time.
///
/// Frames run through the application's own frame loop. Scene changes (a death, a respawn, the
/// ending's return to the menu, a menu button) happen between frames as the scene loop does them:
/// the backup is saved, the next scene is loaded and initialised, and play goes on within the same
/// call. Headless, no frame is drawn, so sprite animations are advanced at the end of every frame by
/// the frame time, as drawing them would (cutscenes and animation-driven states run as in the game).
///
/// Typical use, in a test body:
///     Testing::Playthrough play("./data/Scenes/Prologue.xml");
///     play.RunUntil([&] { return !play.Scripted(); }, 1500);   // the level gives control
///     play.Hold(Testing::Playthrough::Right, 120);               // run right for two seconds
///     play.Stroke({{3, 0}, {6, 0}});                             // draw a line under the cursor
///     EXPECT_TRUE(play.RunUntil([&] { return play.ScenePath() == "./data/Scenes/MainMenu.xml"; }, 900));
class Playthrough : private Engine::RunHooks
{
  public:
    using Graphics = Engine::TestPlatform::Graphics;
    /// Virtual-key codes of the keys a level is played with.
    static const uint32_t Left;  // A
    static const uint32_t Right; // D
    static const uint32_t Jump;  // Space
    static const uint32_t Shift;
    static const uint32_t Control;
    enum Button : uint32_t
    {
        LeftButton = 0,
        RightButton = 1,
    };

    /// Starts the game on `scenePath` (a path as the game names it, e.g. "./data/Scenes/Prologue.xml")
    /// and initialises it; no frame has run yet. With Graphics::OpenGL, frames are drawn in a hidden
    /// window (needs a display, e.g. Xvfb) and Screenshot works.
    ///
    /// With OREMBA_RECORD_REPLAYS set to a folder, the run is recorded as the game's --record does, and
    /// written at the end as "<folder>/<test suite>.<test name>.replay" (the window closed after the
    /// script's last frame, the pose hash taken then): a recording any later build must play to the
    /// same hash.
    explicit Playthrough(const std::string& scenePath, Graphics graphics = Graphics::Headless);
    /// Plays a recording back over the test backend (headless), as the game's --replay does: from its
    /// first scene, seed and progress, frame by frame, until the game quits when the frames run out.
    /// Returns the pose hash at the end, and how many frames were played in `framesPlayed`.
    static uint64_t Replay(const std::string& replayPath, uint32_t& framesPlayed, std::string& problem);
    ~Playthrough() override;
    Playthrough(const Playthrough&) = delete;
    Playthrough& operator=(const Playthrough&) = delete;

    // --- Running frames -------------------------------------------------------------------------
    /// Frames are paced at this rate on the virtual clock from now on (60 at the start).
    void SetFrameRate(int framesPerSecond);
    /// Runs frames until `count` more simulation steps have passed.
    void Frames(int count);
    /// Runs frames until `condition` (checked after every frame) holds, at most `maxFrames` steps' worth;
    /// returns whether it held. A condition already true runs no frame.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    /// Turns to the scene `path` at the end of the next frame, as a menu button asks for one; runs that
    /// frame and the scene's start.
    void Open(const std::string& path);
    /// Simulation steps since the start (the frame count at 60 frames a second).
    int Steps() const;
    /// Whether the game has quit (window closed, Alt+F4, a quit button); no frame runs after that.
    bool HasQuit() const;
    /// Frames run since the start.
    int FrameCount() const { return frames; }

    // --- Keys and buttons (take effect at the start of the next frame) --------------------------
    void Press(uint32_t key);
    void Release(uint32_t key);
    /// Key down for `frames` frames (runs them), then up at the next frame.
    void Hold(uint32_t key, int frames);
    /// Key down, frames until `condition` holds (at most `maxFrames`), key up; returns whether it held.
    bool HoldUntil(uint32_t key, const std::function<bool()>& condition, int maxFrames);
    void PressButton(Button button);
    void ReleaseButton(Button button);

    // --- Mouse in world coordinates (through the scene's main camera as it stands now) -----------
    /// The cursor moves over the world point at the start of the next frame.
    void MoveMouse(Engine::Vec2 world);
    /// A stroke with the left button: the cursor goes to the first point, the button goes down there,
    /// the cursor travels along the points at most `step` world units a frame, and the button is
    /// released at the last point; runs the frames this takes. Hold Shift (Press) before for a disc.
    void Stroke(const std::vector<Engine::Vec2>& world, float step = 0.08f);
    /// The window pixel (origin top-left, y down) showing a world point now.
    Engine::Vec2 PixelOf(Engine::Vec2 world) const;

    // --- What the player sees and the game knows ------------------------------------------------
    /// "Space_1/Player" and its parts (null when the current scene has no character).
    Engine::GameObject* PlayerObject() const;
    Game::PlayerController* Player() const;
    /// The character's brushes and the strokes they left (null without a character).
    Game::BrushManager* Brushes() const;
    b2Body* PlayerBody() const;
    /// The character's body position and velocity ((0, 0) without a character).
    Engine::Vec2 Position() const;
    Engine::Vec2 Velocity() const;
    /// The character's animation state name ("Game::PlayerAnimIdle"...), empty without one.
    std::string AnimationState() const;
    /// The character's input is blocked (a cutscene, the begin-level pose, the ending).
    bool Scripted() const;
    int Feathers() const;
    /// Strokes the character has drawn and not erased.
    size_t StrokeCount() const;
    Engine::GameObject* Find(const std::string& path) const;
    /// The main camera's centre and visible size in world units.
    Engine::Vec2 CameraCentre() const;
    Engine::Vec2 CameraSize() const;

    /// The scene playing now ("./data/Scenes/MainMenu.xml" after a level's ending).
    std::string ScenePath() const;
    /// Scene turns since the start, the first load included (a respawn counts as one).
    int SceneTurns() const { return sceneTurns; }
    /// Every scene turn in order: the path that was requested (a checkpoint file for a respawn after a
    /// checkpoint) and the frame it happened before.
    struct SceneTurn
    {
        std::string path;
        int frame;
    };
    const std::vector<SceneTurn>& SceneHistory() const { return history; }
    /// The process-wide level-ending flag (a cutscene or an ending plays).
    bool LevelEnding() const;
    /// The game's menu system: the progress a finished level gives (unlocked levels, feathers kept).
    Game::MenuManager& Menu() const;

    /// Saves the last drawn frame as a PNG named `name` into the folder of OREMBA_SCREENSHOTS (an absolute
    /// path: the game runs in a scratch folder), when
    /// that is set and frames are drawn (Graphics::OpenGL). Returns whether a file was written.
    bool Screenshot(const std::string& name) const;
    /// Console output since the start.
    std::string Log() const;

    Engine::Application* app = nullptr;
    Engine::TestPlatform* platform = nullptr;

  private:
    void FrameEnded() override;
    void BeginScene();
    void EndScene();
    void RunFramesUntil(const std::function<bool()>& stop);
    void AdvanceAnimations() const;

    struct ReplayTag
    {
    };
    Playthrough(ReplayTag, const std::string& replayPath, std::string& problem);
    void StartRecording();
    void FinishRecording();

    std::unique_ptr<ScratchDirectory> scratch;
    Graphics graphics;
    RunRecording recording;
    Engine::ReplayPlayer* replayer = nullptr;
    Engine::ReplayStart replayStart;
    std::function<bool()> stopCondition;
    int frames = 0;
    int sceneTurns = 0;
    std::vector<SceneTurn> history;
};

} // namespace Testing
