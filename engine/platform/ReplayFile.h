#pragma once
#include "engine/platform/PlatformMessage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

/// What a replay needs to start where its recording started.
struct ReplayStart
{
    std::string scene;
    uint32_t seed = 0;
    int width = 960;
    int height = 540;
    bool fullscreen = false;
    /// The game's progress record as text, kept as it stands (one line, no line feed; may be empty).
    std::string progress;

    bool operator==(const ReplayStart&) const = default;
};

/// One recorded frame: the real time the frame before it took (information only), the simulation steps
/// the frame took (a replay takes the same), the cursor position the frame read, and its messages (a
/// range of ReplayFile::messages).
struct ReplayFrame
{
    float frameTime = 0.0f;
    uint8_t steps = 1;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    uint32_t firstMessage = 0;
    uint32_t messageCount = 0;
};

/// The replay file: a text header, then a binary body of frames (docs/REPLAYS.md).
///
///     OREMBA-REPLAY 1
///     scene <the first scene's path>
///     seed 1234
///     window 960 540 0
///     progress <the game's progress record, as text>
///     frames 1800
///     hash 0123456789abcdef
///     body 25200 fedcba9876543210
///     <body: per frame u16 message count, f32 frame time, i32 cursor x, i32 cursor y, then per message
///      u8 kind, u32 code, f32 wheel, i32 x, i32 y; all little-endian>
///
/// "hash" is the pose hash printed at the end of the recording, "body" the body's length in bytes
/// and its FNV-1a 64-bit hash. Format 2 is format 1 whose body ends with one u8 per frame, the
/// simulation steps the frame took; it is written only when some frame took other than one step, and a
/// format 1 file reads as one step a frame. Decoding checks everything before anything is used, so a file of
/// another version, a truncated or a corrupt one is refused whole with a sentence saying why.
class ReplayFile
{
  public:
    static constexpr const char* Magic = "OREMBA-REPLAY";
    static constexpr uint32_t FormatVersion = 1;
    /// The format with the steps of every frame.
    static constexpr uint32_t StepsFormatVersion = 2;
    static constexpr uint8_t MaxStepsPerFrame = 4;
    static constexpr size_t FrameBytes = 14;
    static constexpr size_t MessageBytes = 17;
    static constexpr uint32_t MaxMessagesPerFrame = 1024;
    static constexpr uint32_t MaxFrames = 60u * 60u * 60u * 24u; // a day at 60 frames a second
    static constexpr size_t MaxFileBytes = size_t{1} << 30;
    /// Bounds on the numbers a frame carries, far beyond anything a window reports, so that whoever
    /// plays them back can do arithmetic on them without overflowing.
    static constexpr int32_t MaxCoordinate = 1 << 24; // cursor and message x, y, in pixels
    static constexpr uint32_t MaxCode = 255;          // key and button codes
    static constexpr float MaxWheelNotches = 1.0e4f;
    static constexpr float MaxFrameTime = 3600.0f; // seconds

    /// Appends one frame to a body (no allocation while the body has room).
    static void AppendFrame(std::vector<uint8_t>& body, float frameTime, int32_t cursorX, int32_t cursorY,
                            const PlatformMessage* messages, uint32_t count);
    /// `steps` holds the steps of every frame, or nothing for one step a frame.
    static std::string Encode(const ReplayStart& start, uint64_t poseHash, uint32_t frameCount,
                              const std::vector<uint8_t>& body, const std::vector<uint8_t>& steps = {});
    /// Fills this file from the bytes; false (and this file left empty) with the reason in error.
    bool Decode(std::string_view bytes, std::string& error);
    /// Reads and decodes a file; the error names what is wrong, not the path.
    bool Load(const std::string& path, std::string& error);

    static uint64_t Fnv1a(const uint8_t* data, size_t size);
    /// True for a coordinate within MaxCoordinate of the origin.
    static bool InRange(int32_t coordinate);

    ReplayStart start;
    uint64_t poseHash = 0;
    std::vector<ReplayFrame> frames;
    std::vector<PlatformMessage> messages;
};

} // namespace Engine
