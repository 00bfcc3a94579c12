#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

#include <cstdint>

namespace Engine
{

/// Measures every frame, holds the frame rate at the target by waiting out frames that end early, and
/// keeps the simulation clock.
///
/// The simulation clock advances in fixed steps of StepTime (1/60 s). Each frame, StartFrame adds the
/// real time since the previous frame's start (times the game speed) to what is left over and says how
/// many whole steps the frame takes (at most MaxStepsPerFrame, so that a stall never snowballs into
/// ever longer frames); the rest waits for the next frame. A frame within StepSnap of a whole number of
/// steps counts as exactly that many, so a display refreshing at 59.94 or 60.02 Hz still gives one step
/// a frame, never an occasional frame of none or two. The frame loop calls BeginStep before each step
/// and EndSteps before drawing.
///
/// Gameplay reads the simulation clock: `stepTime` is the time an update covers (one step inside a
/// step, all of the frame's steps while drawing), SimulationSeconds the clock itself. `frameTime` is
/// the real duration of the last frame, for the statistics. Update does nothing.
class FrameRateController : public ISystem, public ISingleton<FrameRateController>
{
    ENGINE_TYPE(Engine::FrameRateController, ISystem)
  public:
    void Initialize() override;
    void Shutdown() override {}
    std::string GetName() const override { return "FrameRateController"; }

    /// Starts a frame on the real clock and returns how many simulation steps it takes.
    int StartFrame();
    /// Before each step of the frame: the clock moves one step on, `stepTime` is one step.
    void BeginStep();
    /// After the frame's steps, before drawing: `stepTime` is the simulation time the frame covered.
    void EndSteps();
    /// Forgets the real time since the last frame (after idling minimised, after loading a scene): the
    /// next frame takes one step whatever time has passed.
    void Resync();
    double SimulationSeconds() const { return simulationTime; }
    /// Simulation seconds since the scene began (the last Reset).
    double SceneSeconds() const { return simulationTime - sceneStart; }
    /// Where the frame is drawn between the last two steps: 0 at the step before, 1 at the last step
    /// (always 1 with interpolate off).
    double DrawAlpha() const { return interpolate ? 1.0 - drawLag / StepTime : 1.0; }
    /// Waits until the target frame time has passed (sleeping all but the last moment, then spinning),
    /// then updates the statistics.
    void EndFrame();
    /// Clears the statistics before a scene's frame loop and starts the scene's clock (Resync).
    void Reset();
    /// Asks for vsync (adaptive first, then plain) or turns it off, and says on the console what the
    /// display gives. The display paces the frames only when it refreshes at a whole multiple of the
    /// target rate, or, with interpolate on, when it refreshes faster than that: then every refresh is
    /// drawn (120 or 144 frames a second), each between the last two steps. Otherwise the clock keeps
    /// pacing them at the target rate. The first EndFrame applies the wanted setting when nobody did,
    /// once the window can be drawn to.
    void SetVsync(bool wanted);

    /// The last part of a wait that is spun instead of slept, so that a late wake-up never overshoots.
    static constexpr double SpinMargin = 0.0015;
    static constexpr double MinSleep = 0.0005;

    /// The fixed step of the simulation.
    static constexpr double StepTime = 1.0 / 60.0;
    static constexpr int MaxStepsPerFrame = 4;
    /// How far from a whole number of steps a frame may be and still count as exactly that many.
    static constexpr double StepSnap = 0.0005;

    /// Simulation seconds per real second (the assist mode's game speed; 1 normally).
    double gameSpeed = 1.0;
    double stepTime = StepTime;
    double simulationTime = 0.0;
    /// Real time gathered (times the game speed) and not yet stepped.
    double accumulator = 0.0;
    /// The steps the frame running now takes.
    int steps = 0;
    /// Frames are drawn between the last two steps (off: always at the last step, as the steps land).
    bool interpolate = true;
    /// How far the drawn moment lies behind the last step, from 0 to StepTime.
    double drawLag = 0.0;
    /// Steps begun since Initialize.
    uint64_t stepCount = 0;
    /// Counts the Resets of the process: one more for each scene.
    inline static uint32_t sceneNumber = 0;

    /// The frame kept the last picture instead of drawing: its wait ends early on a message instead of
    /// spinning to the exact moment (set by the frame loop before EndFrame).
    bool idleFrame = false;
    bool limitFrameRate = true;
    uint32_t targetFps = 60;
    double targetFrameTime = 1.0 / 60.0;
    double frameTime = 0.0;
    /// The last frame's duration on the real clock, also while a replay shows the game its frame clock.
    double wallFrameTime = 0.0;
    double fps = 0.0;
    double totalTime = 0.0;
    double averageFrameTime = 0.0;
    uint32_t frameCount = 0;
    double frameStart = 0.0;
    /// The player's vsync setting (on unless the settings say otherwise).
    bool vsyncWanted = true;
    /// The swap interval in force: 0 off, n every n-th refresh, -n adaptively so.
    int swapInterval = 0;
    /// The swap waits for the display, so EndFrame waits only for frames the display did not hold.
    bool displayPaced = false;
    /// The display refreshes faster than the steps and every refresh is drawn: EndFrame paces frames
    /// the swap did not hold at the display's rate (displayFps) instead of the target.
    bool drawsEveryRefresh = false;
    uint32_t displayFps = 0;

  private:
    bool vsyncApplied = false;
    /// A step has begun since Initialize.
    bool clockStarted = false;
    /// The real time the previous frame started; negative after a Resync.
    double previousStart = -1.0;
    double wallStart = 0.0;
    double sceneStart = 0.0;
};

} // namespace Engine
