#pragma once
#include "engine/platform/ReplayFile.h"
#include "engine/platform/ReplayPlatform.h"

namespace Engine
{

/// Plays a recording back: each frame (one message pump) delivers the recorded messages and cursor
/// position instead of the real ones, on the frame clock, and takes the recorded simulation steps, so
/// the messages reach the same steps whatever the frame rate of the recording and of the replay. Of the real window's messages only Close is
/// kept (the window can be closed mid-replay); when the recorded frames run out the game is sent Close.
class ReplayPlayer final : public ReplayPlatform
{
  public:
    ReplayPlayer(std::unique_ptr<IPlatform> inner, ReplayFile file);

    bool PollMessage(PlatformMessage& message) override;
    /// A quit signal ends a replay as closing the window does.
    bool TakeQuitRequest() override;
    void BeginMessagePump() override;
    void GetCursorPosition(int& x, int& y) const override;
    /// The recorded steps of the frame pumped next (the measured ones past the recording).
    int FrameSteps(int measured) override;

    const ReplayFile& File() const { return file; }
    /// True once the game pumped past the last recorded frame (the game outlived its recording).
    bool RanOut() const { return frameCount > file.frames.size(); }
    /// True when the real window was closed during the replay.
    bool ClosedByUser() const { return closedByUser; }

  private:
    const ReplayFrame* Current() const;

    ReplayFile file;
    uint32_t delivered = 0;
    bool closePending = false;
    bool closedByUser = false;
    int lastCursorX = 0;
    int lastCursorY = 0;
};

} // namespace Engine
