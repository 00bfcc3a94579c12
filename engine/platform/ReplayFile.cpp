/*
 * Turns a recorded game session into the bytes of a replay file and back. The file is a text
 * header, one "key value" line per field in a fixed order, followed by a binary body of
 * little-endian frames, each trailed by its messages. AppendFrame grows the body while recording,
 * and Encode puts the header in front of the finished body. Load reads a file and hands its bytes
 * to Decode, which checks each field before keeping it. Writer and reader share the layout and the
 * limits, so a change to one side needs the same change on the other.
 */
#include "engine/platform/ReplayFile.h"
#include "engine/core/RegularFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Engine
{

namespace
{

// Writes the lowest byte first whatever the machine's byte order, so 0x01020304 becomes 04 03 02
// 01. GetU32 is the exact inverse.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetU32(const uint8_t* in)
{
    // Each byte is widened to uint32_t before the shift; a plain uint8_t would promote to signed
    // int, and a top byte of 0x80 or more would then be shifted into the sign bit.
    return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

/// Reads the header line by line; every line is "key value..." and ends with a line feed.
class HeaderReader
{
  public:
    // Keeps only a view, so the bytes must outlive the reader and every value taken from it.
    explicit HeaderReader(std::string_view bytes) : bytes(bytes) {}

    /// The rest of the next line after "key "; false when the line is missing or has another key.
    bool Line(const char* key, std::string_view& value)
    {
        const size_t end = bytes.find('\n', position);
        // The length limit applies to key and value together. On any failure neither the position
        // nor the value changes.
        if (end == std::string_view::npos || end - position > 8192)
            return false;
        const std::string_view line = bytes.substr(position, end - position);
        const size_t keyLength = std::strlen(key);
        // The space after the key is required, so "scene" does not match a line starting with
        // "scenes". A line that ends right after that space is accepted and gives an empty value.
        if (line.size() < keyLength + 1 || line.substr(0, keyLength) != key || line[keyLength] != ' ')
            return false;
        value = line.substr(keyLength + 1);
        position = end + 1;
        return true;
    }
    size_t Position() const { return position; }

  private:
    std::string_view bytes;
    size_t position = 0;
};

/// Whole unsigned numbers separated by single spaces, in the given base.
template <class T> bool Numbers(std::string_view text, T* values, size_t count, int base = 10)
{
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            if (p == end || *p != ' ')
                return false;
            ++p;
        }
        // from_chars skips no blanks and takes no plus sign or "0x" prefix, and it reports a
        // number too large for T as an error instead of wrapping it.
        const auto result = std::from_chars(p, end, values[i], base);
        if (result.ec != std::errc() || result.ptr == p)
            return false;
        p = result.ptr;
    }
    // Text left after the last number fails the whole parse: "800 600 1 " with its trailing space
    // is refused when three numbers are asked for.
    return p == end;
}

// Accepts only 0 and 1. The flag is written even on refusal, so 2 sets it to false and returns
// false.
bool Flag(uint32_t value, bool& flag)
{
    flag = value == 1;
    return value <= 1;
}

} // namespace

// 64-bit FNV-1a: the xor comes before the multiply, and the product wraps modulo 2^64. Encode and
// Decode must both use this exact order, or no stored checksum would match.
uint64_t ReplayFile::Fnv1a(const uint8_t* data, size_t size)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i)
    {
        hash ^= data[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

void ReplayFile::AppendFrame(std::vector<uint8_t>& body, float frameTime, int32_t cursorX, int32_t cursorY,
                             const PlatformMessage* messages, uint32_t count)
{
    // What is written is kept within the ranges Decode accepts, so every recording plays back (a
    // machine asleep for hours during a recording gives one very long frame, not an unreadable file).
    const auto coordinate = [](int32_t v) { return std::clamp(v, -MaxCoordinate, MaxCoordinate); };
    // NaN is tested first because clamp compares with it in vain and would pass it through; Decode
    // refuses a frame time that is not finite. Infinity needs no such test, since clamp brings it
    // down to MaxFrameTime.
    const float time = std::isnan(frameTime) ? 0.0f : std::clamp(frameTime, 0.0f, MaxFrameTime);
    // The count takes two bytes, low byte first, so 300 is stored as 44 and 1. With the time and
    // the cursor a frame's fixed part is 14 bytes, read back by Decode at offsets 0, 2, 6 and 10.
    body.push_back(static_cast<uint8_t>(count));
    body.push_back(static_cast<uint8_t>(count >> 8));
    PutU32(body, FloatBits(time));
    PutU32(body, static_cast<uint32_t>(coordinate(cursorX)));
    PutU32(body, static_cast<uint32_t>(coordinate(cursorY)));
    for (uint32_t i = 0; i < count; ++i)
    {
        const PlatformMessage& message = messages[i];
        const float wheel =
            std::isnan(message.wheel) ? 0.0f : std::clamp(message.wheel, -MaxWheelNotches, MaxWheelNotches);
        // A message is 17 bytes: the kind in one, then code, wheel, x and y in four each. Negative
        // coordinates travel as their unsigned bit pattern, and Decode casts them back.
        body.push_back(static_cast<uint8_t>(message.kind));
        PutU32(body, std::min(message.code, MaxCode));
        PutU32(body, FloatBits(wheel));
        PutU32(body, static_cast<uint32_t>(coordinate(message.x)));
        PutU32(body, static_cast<uint32_t>(coordinate(message.y)));
    }
}

std::string ReplayFile::Encode(const ReplayStart& start, uint64_t poseHash, uint32_t frameCount,
                               const std::vector<uint8_t>& frames, const std::vector<uint8_t>& steps)
{
    // One step a frame is format 1, which every build reads; otherwise the steps follow the frames.
    const bool withSteps =
        steps.size() == frameCount && std::any_of(steps.begin(), steps.end(), [](uint8_t n) { return n != 1; });
    // Filled only when steps are written; otherwise the caller's frames are used without a copy.
    std::vector<uint8_t> stepped;
    if (withSteps)
    {
        stepped = frames;
        stepped.insert(stepped.end(), steps.begin(), steps.end());
    }
    const std::vector<uint8_t>& body = withSteps ? stepped : frames;
    const uint32_t version = withSteps ? StepsFormatVersion : FormatVersion;
    char hash[17];
    // Zero-padded to 16 digits because Decode refuses a hash of any other length; the array's 17th
    // char holds the terminator.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(poseHash));
    char bodyHash[17];
    std::snprintf(bodyHash, sizeof bodyHash, "%016llx",
                  static_cast<unsigned long long>(Fnv1a(body.data(), body.size())));
    // Decode asks for the lines in exactly this order, so a line moved or added here must be moved
    // or added there too.
    std::string text = std::string(Magic) + " " + std::to_string(version) + "\n";
    text += "scene " + start.scene + "\n";
    text += "seed " + std::to_string(start.seed) + "\n";
    text += "window " + std::to_string(start.width) + " " + std::to_string(start.height) + " " +
            (start.fullscreen ? "1" : "0") + "\n";
    // Whatever the game's record holds, the header keeps it on its one line.
    std::string progress = start.progress;
    // A line feed inside the progress would end its line early, and Decode refuses any character
    // below the space, so each one becomes a space.
    std::replace_if(
        progress.begin(), progress.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }, ' ');
    text += "progress " + progress + "\n";
    text += "frames " + std::to_string(frameCount) + "\n";
    text += std::string("hash ") + hash + "\n";
    // This must stay the last header line: the body begins right after its line feed. Size and
    // checksum cover the steps as well when they are present.
    text += "body " + std::to_string(body.size()) + " " + bodyHash + "\n";
    text.append(reinterpret_cast<const char*>(body.data()), body.size());
    return text;
}

bool ReplayFile::InRange(int32_t coordinate)
{
    return coordinate >= -MaxCoordinate && coordinate <= MaxCoordinate;
}

bool ReplayFile::Decode(std::string_view bytes, std::string& error)
{
    *this = ReplayFile();
    // Each refusal goes through here, which leaves the object empty, sets the reason and returns
    // false.
    const auto fail = [this, &error](std::string reason)
    {
        *this = ReplayFile();
        error = std::move(reason);
        return false;
    };
    HeaderReader header(bytes);
    std::string_view value;
    if (!header.Line(Magic, value))
        return fail("it is not a replay file (no \"" + std::string(Magic) + "\" header)");
    uint32_t version = 0;
    if (!Numbers(value, &version, 1))
        return fail("its format version \"" + std::string(value) + "\" is not a number");
    if (version != FormatVersion && version != StepsFormatVersion)
        return fail("it was written in replay format " + std::to_string(version) + " and this build reads format " +
                    std::to_string(FormatVersion) + " or " + std::to_string(StepsFormatVersion) + " only");

    // Parsing fills this local object, which replaces *this only after the last check, so a
    // half-read replay is never visible.
    ReplayFile file;
    if (!header.Line("scene", value) || value.empty() || value.find('\0') != std::string_view::npos)
        return fail("its header is corrupt (scene)");
    file.start.scene = std::string(value);
    if (!header.Line("seed", value) || !Numbers(value, &file.start.seed, 1))
        return fail("its header is corrupt (seed)");
    uint32_t window[3] = {};
    if (!header.Line("window", value) || !Numbers(value, window, 3) || window[0] < 64 || window[0] > 16384 ||
        window[1] < 64 || window[1] > 16384 || !Flag(window[2], file.start.fullscreen))
        return fail("its header is corrupt (window)");
    file.start.width = static_cast<int>(window[0]);
    file.start.height = static_cast<int>(window[1]);
    // What the progress says is the game's to read; here it is only kept.
    if (!header.Line("progress", value) ||
        std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }))
        return fail("its header is corrupt (progress)");
    file.start.progress = std::string(value);
    uint32_t frameCount = 0;
    if (!header.Line("frames", value) || !Numbers(value, &frameCount, 1) || frameCount > MaxFrames)
        return fail("its header is corrupt (frames)");
    if (!header.Line("hash", value) || value.size() != 16 || !Numbers(value, &file.poseHash, 1, 16))
        return fail("its header is corrupt (hash)");
    uint64_t bodyInfo[2] = {};
    if (!header.Line("body", value))
        return fail("it is truncated or its header is corrupt (body)");
    const size_t space = value.find(' ');
    if (space == std::string_view::npos || !Numbers(value.substr(0, space), &bodyInfo[0], 1) ||
        value.size() - space - 1 != 16 || !Numbers(value.substr(space + 1), &bodyInfo[1], 1, 16))
        return fail("its header is corrupt (body)");

    const size_t bodyStart = header.Position();
    // Cannot wrap, because the position is at most one past a line feed found inside the bytes.
    const size_t available = bytes.size() - bodyStart;
    if (available < bodyInfo[0])
        return fail("it is truncated (" + std::to_string(available) + " of " + std::to_string(bodyInfo[0]) +
                    " body bytes)");
    if (available > bodyInfo[0])
        return fail("it is corrupt (" + std::to_string(available - bodyInfo[0]) + " bytes after its end)");
    const auto* body = reinterpret_cast<const uint8_t*>(bytes.data() + bodyStart);
    const size_t size = static_cast<size_t>(bodyInfo[0]);
    // Checked before any frame is parsed, so accidental damage is reported as a checksum mismatch
    // and not as some odd frame. The checks below still validate each field, since a matching
    // checksum says nothing about ranges.
    if (Fnv1a(body, size) != bodyInfo[1])
        return fail("it is corrupt (its body does not match its checksum)");

    file.frames.reserve(frameCount);
    // Format 2: the frames' steps close the body, one byte each.
    const size_t stepBytes = version == StepsFormatVersion ? frameCount : 0;
    // Without this test the subtraction below would wrap to a huge size and the frame loop would
    // read past the body.
    if (size < stepBytes)
        return fail("it is corrupt (its body is shorter than its frames' steps)");
    const size_t framesEnd = size - stepBytes;
    size_t at = 0;
    for (uint32_t f = 0; f < frameCount; ++f)
    {
        // Written as a subtraction because at never exceeds framesEnd, so it cannot wrap.
        if (framesEnd - at < FrameBytes)
            return fail("it is corrupt (frame " + std::to_string(f) + " is cut short)");
        ReplayFrame frame;
        frame.messageCount = uint32_t{body[at]} | uint32_t{body[at + 1]} << 8;
        frame.frameTime = BitsFloat(GetU32(body + at + 2));
        frame.cursorX = static_cast<int32_t>(GetU32(body + at + 6));
        frame.cursorY = static_cast<int32_t>(GetU32(body + at + 10));
        at += FrameBytes;
        // Dividing the bytes left avoids multiplying a count taken from the file: with 17-byte
        // messages, 40 bytes left hold 2, so a count of 3 is refused. After this the message loop
        // needs no bounds check of its own.
        if (frame.messageCount > MaxMessagesPerFrame || !std::isfinite(frame.frameTime) ||
            frame.frameTime < 0.0f || frame.frameTime > MaxFrameTime ||
            (framesEnd - at) / MessageBytes < frame.messageCount)
            return fail("it is corrupt (frame " + std::to_string(f) + ")");
        if (!InRange(frame.cursorX) || !InRange(frame.cursorY))
            return fail("it is corrupt (frame " + std::to_string(f) +
                        " holds a cursor position out of range)");
        // All frames share one message list; a frame owns messageCount entries starting here, and
        // an empty frame points at where the next one starts.
        frame.firstMessage = static_cast<uint32_t>(file.messages.size());
        for (uint32_t m = 0; m < frame.messageCount; ++m)
        {
            PlatformMessage message;
            // The raw byte is compared before the cast, so no MessageKind outside the enumeration
            // is ever made.
            if (body[at] >= MessageKindCount)
                return fail("it is corrupt (frame " + std::to_string(f) + " holds an unknown message)");
            message.kind = static_cast<MessageKind>(body[at]);
            message.code = GetU32(body + at + 1);
            message.wheel = BitsFloat(GetU32(body + at + 5));
            message.x = static_cast<int32_t>(GetU32(body + at + 9));
            message.y = static_cast<int32_t>(GetU32(body + at + 13));
            if (!std::isfinite(message.wheel) || std::fabs(message.wheel) > MaxWheelNotches)
                return fail("it is corrupt (frame " + std::to_string(f) + " holds a bad wheel value)");
            if (!InRange(message.x) || !InRange(message.y) || message.code > MaxCode)
                return fail("it is corrupt (frame " + std::to_string(f) + " holds a message out of range)");
            file.messages.push_back(message);
            at += MessageBytes;
        }
        file.frames.push_back(frame);
    }
    if (at != framesEnd)
        return fail("it is corrupt (its body is longer than its frames)");
    // Runs only for format 2; in format 1 each frame keeps the step count ReplayFrame starts with.
    // Every frame has been pushed by now, so the index is valid.
    for (uint32_t f = 0; f < frameCount && stepBytes > 0; ++f)
    {
        const uint8_t steps = body[framesEnd + f];
        if (steps > MaxStepsPerFrame)
            return fail("it is corrupt (frame " + std::to_string(f) + " takes " + std::to_string(steps) +
                        " steps)");
        file.frames[f].steps = steps;
    }
    *this = std::move(file);
    return true;
}

bool ReplayFile::Load(const std::string& path, std::string& error)
{
    std::string bytes;
    std::string problem;
    if (!RegularFile::Read(path, bytes, problem, static_cast<long long>(MaxFileBytes)))
    {
        // Like Decode's reasons, the text starts with "it", so a caller can put its own words in
        // front. This return comes before Decode, so a failed read leaves the object as it was.
        error = "it " + problem;
        return false;
    }
    return Decode(bytes, error);
}

} // namespace Engine
