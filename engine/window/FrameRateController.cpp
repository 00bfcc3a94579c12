#include "engine/window/FrameRateController.h"

#include "engine/core/Console.h"
#include "engine/window/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/platform/Platform.h"

namespace Engine
{

void FrameRateController::Initialize()
{
    frameCount = 0;
    totalTime = 0.0;
    frameStart = 0.0;
    limitFrameRate = true;
    targetFps = 60;
    targetFrameTime = 1.0 / 60.0;
}

void FrameRateController::Reset()
{
    frameCount = 0;
    totalTime = 0.0;
    frameStart = 0.0;
}

void FrameRateController::StartFrame()
{
    frameStart = Platform::Get().NowSeconds();
}

void FrameRateController::EndFrame()
{
    IPlatform& platform = Platform::Get();
    targetFrameTime = targetFps > 0 ? 1.0 / static_cast<double>(targetFps) : 0.0;
    frameTime = platform.NowSeconds() - frameStart;
    if (limitFrameRate && frameTime < targetFrameTime)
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
            // Sleeps shorter than MinSleep are not worth the scheduler and could be too small to move a
            // clock.
            if (remaining > SpinMargin + MinSleep)
                platform.Sleep(remaining - SpinMargin);
            else
                platform.Spin(remaining);
        }
    }
    const double n = frameCount;
    ++frameCount;
    averageFrameTime = (n * averageFrameTime + frameTime) / (n + 1.0);
    totalTime += frameTime;
    fps = frameTime > 0.0 ? 1.0 / frameTime : 0.0;
}

} // namespace Engine
