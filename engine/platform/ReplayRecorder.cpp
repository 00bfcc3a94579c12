/*
 * Collects what the game reads during a frame and appends it to the body once the next pump, or
 * Finish, closes that frame. FrameSteps has to come before the pump, which takes its value over.
 * Polling and cursor reads then fill the open frame.
 */
#include "engine/platform/ReplayRecorder.h"

namespace Engine
{

ReplayRecorder::ReplayRecorder(std::unique_ptr<IPlatform> wrapped) : ReplayPlatform(std::move(wrapped))
{
    body.reserve(ReservedBytes);
    steps.reserve(ReservedBytes / ReplayFile::FrameBytes);
}

int ReplayRecorder::FrameSteps(int measured)
{
    nextSteps = measured;
    return measured;
}

void ReplayRecorder::CloseFrame()
{
    if (!frameOpen)
        return;
    ReplayFile::AppendFrame(body, frameTime, cursorX, cursorY, pending.data(), pendingCount);
    steps.push_back(static_cast<uint8_t>(frameSteps));
    frameOpen = false;
}

void ReplayRecorder::BeginMessagePump()
{
    CloseFrame();
    inner->BeginMessagePump();
    const double real = inner->NowSeconds();
    frameTime = frameCount > 0 ? static_cast<float>(real - lastPump) : 0.0f;
    lastPump = real;
    ++frameCount;
    frameOpen = true;
    frameSteps = nextSteps;
    // Cleared so that a pump with no FrameSteps call before it records zero steps.
    nextSteps = 0;
    pendingCount = 0;
    cursorRead = false;
}

bool ReplayRecorder::PollMessage(PlatformMessage& message)
{
    // A full frame leaves the rest in the backend's queue for the next one, so the game never sees a
    // message the file does not hold.
    if (!frameOpen || pendingCount >= pending.size())
        return false;
    if (!inner->PollMessage(message))
        return false;
    pending[pendingCount++] = message;
    return true;
}

void ReplayRecorder::GetCursorPosition(int& x, int& y) const
{
    if (!cursorRead)
    {
        inner->GetCursorPosition(cursorX, cursorY);
        // Before the first pump no frame is open, so the reading is not held.
        cursorRead = frameOpen;
    }
    x = cursorX;
    y = cursorY;
}

std::string ReplayRecorder::Finish(const ReplayStart& start, uint64_t poseHash)
{
    // No later pump closes the last frame; without this, frameCount would exceed the frames in the
    // body by one.
    CloseFrame();
    return ReplayFile::Encode(start, poseHash, frameCount, body, steps);
}

} // namespace Engine
