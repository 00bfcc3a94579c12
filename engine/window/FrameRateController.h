#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

#include <cstdint>

namespace Engine
{

/// Measures every frame and holds the frame rate at the target by waiting out frames that end early.
/// `frameTime` (seconds) is the time step everything else reads: during a frame it is the previous
/// frame's duration. The frame loop calls StartFrame and EndFrame directly; Update does nothing.
class FrameRateController : public ISystem, public ISingleton<FrameRateController>
{
    ENGINE_TYPE(Engine::FrameRateController, ISystem)
  public:
    void Initialize() override;
    void Shutdown() override {}
    std::string GetName() const override { return "FrameRateController"; }

    void StartFrame();
    /// Waits until the target frame time has passed (sleeping all but the last moment, then spinning),
    /// then updates the statistics.
    void EndFrame();
    /// Clears the statistics before a scene's frame loop.
    void Reset();
    /// Asks for vsync (adaptive first, then plain) or turns it off, and says on the console what the
    /// display gives. The display paces the frames only when it refreshes at a whole multiple of the
    /// target rate (each frame is one fixed physics step); otherwise the clock keeps pacing them. The
    /// first EndFrame applies the wanted setting when nobody did, once the window can be drawn to.
    void SetVsync(bool wanted);

    /// The last part of a wait that is spun instead of slept, so that a late wake-up never overshoots.
    static constexpr double SpinMargin = 0.0015;
    static constexpr double MinSleep = 0.0005;

    bool limitFrameRate = true;
    uint32_t targetFps = 60;
    double targetFrameTime = 1.0 / 60.0;
    double frameTime = 0.0;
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

  private:
    bool vsyncApplied = false;
};

} // namespace Engine
