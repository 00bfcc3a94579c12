/*
 * Feeds the game from a decoded recording, with frameCount as the position in it. FrameSteps has
 * to be asked before the pump. BeginMessagePump then moves to the next frame, whose messages and
 * cursor PollMessage and GetCursorPosition hand out.
 */
#include "engine/platform/ReplayPlayer.h"

namespace Engine
{

ReplayPlayer::ReplayPlayer(std::unique_ptr<IPlatform> wrapped, ReplayFile replay)
    : ReplayPlatform(std::move(wrapped)), file(std::move(replay))
{
}

const ReplayFrame* ReplayPlayer::Current() const
{
    if (frameCount == 0 || frameCount > file.frames.size())
        return nullptr;
    return &file.frames[frameCount - 1];
}

int ReplayPlayer::FrameSteps(int measured)
{
    // Before the pump, frameCount is the index of the coming frame, while Current, used after it,
    // needs frameCount - 1.
    return frameCount < file.frames.size() ? file.frames[frameCount].steps : measured;
}

void ReplayPlayer::BeginMessagePump()
{
    inner->BeginMessagePump();
    PlatformMessage real;
    // Draining the real queue discards live input, so it cannot mix with the recorded messages.
    while (inner->PollMessage(real))
        if (real.kind == MessageKind::Close && !closedByUser)
        {
            closedByUser = true;
            closePending = true;
        }
    ++frameCount;
    delivered = 0;
    // Past the recording the cursor keeps its last recorded place, and Close is queued once, on
    // the first extra pump.
    if (const ReplayFrame* frame = Current())
    {
        lastCursorX = frame->cursorX;
        lastCursorY = frame->cursorY;
    }
    else if (frameCount == file.frames.size() + 1)
        closePending = true;
}

bool ReplayPlayer::PollMessage(PlatformMessage& message)
{
    if (const ReplayFrame* frame = Current(); frame && delivered < frame->messageCount)
    {
        message = file.messages[frame->firstMessage + delivered++];
        return true;
    }
    if (closePending)
    {
        closePending = false;
        message = PlatformMessage::Closed();
        return true;
    }
    return false;
}

void ReplayPlayer::GetCursorPosition(int& x, int& y) const
{
    x = lastCursorX;
    y = lastCursorY;
}

bool ReplayPlayer::TakeQuitRequest()
{
    if (!inner->TakeQuitRequest())
        return false;
    closedByUser = true;
    return true;
}

} // namespace Engine
