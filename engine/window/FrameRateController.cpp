#include "engine/window/FrameRateController.h"

#include "engine/core/Console.h"
#include "engine/window/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/platform/Platform.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Engine
{

void FrameRateController::Initialize()
{
    frameCount = 0;
    totalTime = 0.0;
    frameStart = 0.0;
    limitFrameRate = true;
    idleFrame = false;
    targetFps = 60;
    targetFrameTime = 1.0 / 60.0;
    vsyncApplied = false;
    swapInterval = 0;
    displayPaced = false;
    drawsEveryRefresh = false;
    displayFps = 0;
    stepTime = StepTime;
    steps = 0;
    stepCount = 0;
    clockStarted = false;
    Resync();
}

void FrameRateController::SetVsync(bool wanted)
{
    IPlatform& platform = Platform::Get();
    vsyncWanted = wanted;
    vsyncApplied = true;
    swapInterval = 0;
    const int refresh = platform.DisplayRefreshRate();
    const int fps = static_cast<int>(targetFps);
    const int per = fps > 0 && refresh > 0 ? (refresh + fps / 2) / fps : 0;
    const bool multiple = per >= 1 && per <= 4 && std::abs(refresh - per * fps) <= per;
    // A display faster than the steps (75, 120, 144 Hz) shows every refresh, each frame drawn between
    // the last two steps; 59 to 61 Hz counts as the step rate.
    const bool faster = interpolate && fps > 0 && refresh > fps + 1;
    drawsEveryRefresh = false;
    displayFps = 0;
    if (wanted && faster)
    {
        if (platform.SetSwapInterval(-1))
            swapInterval = -1;
        else if (platform.SetSwapInterval(1))
            swapInterval = 1;
        drawsEveryRefresh = swapInterval != 0;
        displayFps = drawsEveryRefresh ? static_cast<uint32_t>(refresh) : 0;
    }
    else if (wanted && multiple)
    {
        if (platform.SetSwapInterval(-per))
            swapInterval = -per;
        else if (platform.SetSwapInterval(per))
            swapInterval = per;
    }
    if (swapInterval == 0)
        platform.SetSwapInterval(0);
    displayPaced = swapInterval != 0;
    Console::Out() << "Vsync: ";
    if (drawsEveryRefresh)
        Console::Out() << (swapInterval < 0 ? "adaptive" : "on") << ", every refresh of " << refresh
                       << " Hz, drawn between steps\n";
    else if (displayPaced)
        Console::Out() << (swapInterval < 0 ? "adaptive" : "on") << ", every "
                       << (per == 1 ? std::string() : std::to_string(per) + " ") << "refresh"
                       << (per == 1 ? "" : "es") << " of " << refresh << " Hz\n";
    else if (!wanted)
        Console::Out() << "off, frames paced by the clock\n";
    else if (!multiple && !faster)
        Console::Out() << "not used (the display refreshes at "
                       << (refresh > 0 ? std::to_string(refresh) + " Hz" : "an unknown rate")
                       << "), frames paced by the clock\n";
    else
        Console::Out() << "refused by the driver, frames paced by the clock\n";
}

void FrameRateController::Reset()
{
    frameCount = 0;
    totalTime = 0.0;
    frameStart = 0.0;
    sceneStart = simulationTime;
    ++sceneNumber;
    Resync();
}

void FrameRateController::Resync()
{
    previousStart = -1.0;
    accumulator = 0.0;
    drawLag = 0.0;
}

int FrameRateController::StartFrame()
{
    const double now = Platform::Get().NowSeconds();
    frameStart = now;
    wallStart = Platform::Get().WallSeconds();
    double elapsed = previousStart < 0.0 ? StepTime : now - previousStart;
    previousStart = now;
    const double whole = std::round(elapsed / StepTime) * StepTime;
    if (whole > 0.0 && std::abs(elapsed - whole) <= StepSnap)
        elapsed = whole;
    const double speed = std::isfinite(gameSpeed) ? std::clamp(gameSpeed, 0.0, 1.0) : 1.0;
    const double advance = std::max(elapsed, 0.0) * speed;
    accumulator += advance;
    steps = 0;
    // The tolerance keeps a sum of exact steps that rounding left a hair short from waiting a frame.
    constexpr double Tolerance = 1e-9;
    while (steps < MaxStepsPerFrame && accumulator >= StepTime - Tolerance)
    {
        accumulator -= StepTime;
        ++steps;
    }
    // Time beyond the most steps a frame takes is dropped: after a stall the world goes on from where it
    // was instead of racing to catch up.
    if (accumulator >= StepTime)
        accumulator = 0.0;
    accumulator = std::max(accumulator, 0.0);
    // A replay takes the steps its recording took (and a recording notes them).
    steps = std::clamp(Platform::Get().FrameSteps(steps), 0, MaxStepsPerFrame);
    // The drawn moment moves on by the frame's real time and stays within the last step: the steps
    // taken push the last step on, so the drawing falls that much further behind it. At one step a
    // frame of one step's time the lag stays exactly zero and the last step is drawn as it is.
    drawLag = std::clamp(drawLag + steps * StepTime - advance, 0.0, StepTime);
    stepTime = StepTime;
    return steps;
}

void FrameRateController::BeginStep()
{
    // Timers count the time since the step before; the first step of the game has none before it, so
    // it starts the clock and covers no time (the world still takes its physics step).
    stepTime = clockStarted ? StepTime : 0.0;
    clockStarted = true;
    simulationTime += stepTime;
    ++stepCount;
}

void FrameRateController::EndSteps()
{
    stepTime = steps * StepTime;
}

void FrameRateController::EndFrame()
{
    IPlatform& platform = Platform::Get();
    if (!vsyncApplied)
        SetVsync(vsyncWanted);
    const uint32_t pace = drawsEveryRefresh && displayFps > 0 ? displayFps : targetFps;
    targetFrameTime = pace > 0 ? 1.0 / static_cast<double>(pace) : 0.0;
    frameTime = platform.NowSeconds() - frameStart;
    // A display-paced frame that ended well early was not held by the swap (a hidden window, a driver
    // that ignores the interval): the clock paces it, so the game never runs faster than its steps.
    const bool heldByDisplay = displayPaced && frameTime >= 0.9 * targetFrameTime;
    if (limitFrameRate && !heldByDisplay && frameTime < targetFrameTime)
    {
        const bool report = InputManager::Instance()->IsTriggered(Key::Letter('F'));
        while (true)
        {
            frameTime = platform.NowSeconds() - frameStart;
            if (frameTime >= targetFrameTime)
                break;
            const double remaining = targetFrameTime - frameTime;
            if (report)
                Console::Out() << "FrameTime soberan " << remaining << '\n';
            // A kept frame waits for a message rather than the exact moment: the next frame comes at once
            // when one arrives, and otherwise in time for the next step.
            if (idleFrame)
            {
                platform.WaitForMessages(remaining);
                frameTime = platform.NowSeconds() - frameStart;
                break;
            }
            // Sleeps shorter than MinSleep are not worth the scheduler and could be too small to move a
            // clock.
            if (remaining > SpinMargin + MinSleep)
                platform.Sleep(remaining - SpinMargin);
            else
                platform.Spin(remaining);
        }
    }
    wallFrameTime = platform.WallSeconds() - wallStart;
    const double n = frameCount;
    ++frameCount;
    averageFrameTime = (n * averageFrameTime + frameTime) / (n + 1.0);
    totalTime += frameTime;
    fps = frameTime > 0.0 ? 1.0 / frameTime : 0.0;
}

} // namespace Engine
