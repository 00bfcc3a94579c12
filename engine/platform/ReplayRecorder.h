#pragma once
#include "engine/platform/ReplayFile.h"
#include "engine/platform/ReplayPlatform.h"

#include <array>
#include <vector>

namespace Engine
{

/// Records a run: wraps the real backend, and of every frame (one message pump) keeps every message the
/// backend delivered, the cursor position the frame read and the real time the frame before took. The
/// game reads exactly what is recorded: the first cursor reading of a frame stands for the whole frame.
/// Room for about an hour of play is reserved up front, so recording allocates nothing per frame.
class ReplayRecorder final : public ReplayPlatform
{
  public:
    static constexpr size_t ReservedBytes = size_t{4} << 20;

    explicit ReplayRecorder(std::unique_ptr<IPlatform> inner);

    bool PollMessage(PlatformMessage& message) override;
    void BeginMessagePump() override;
    void GetCursorPosition(int& x, int& y) const override;
    int FrameSteps(int measured) override;

    /// Closes the frame in progress and returns the whole file.
    std::string Finish(const ReplayStart& start, uint64_t poseHash);
    size_t BodyBytes() const { return body.size(); }

  private:
    void CloseFrame();

    std::vector<uint8_t> body;
    /// The simulation steps of every closed frame.
    std::vector<uint8_t> steps;
    /// The steps the frame rate controller measured for the frame about to be pumped (none: a pump
    /// without a frame, as while minimised).
    int nextSteps = 0;
    int frameSteps = 0;
    std::array<PlatformMessage, ReplayFile::MaxMessagesPerFrame> pending{};
    uint32_t pendingCount = 0;
    bool frameOpen = false;
    float frameTime = 0.0f;
    double lastPump = 0.0;
    mutable bool cursorRead = false;
    mutable int cursorX = 0;
    mutable int cursorY = 0;
};

} // namespace Engine
