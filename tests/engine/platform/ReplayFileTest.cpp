// The replay file: what is written reads back the same, and every kind of damage is named.
#include "engine/platform/ReplayFile.h"

#include "engine/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Engine;

namespace
{

// The header values are awkward on purpose: the scene path and the progress contain spaces, and
// the seed is above 2147483647, so it would not survive a signed 32-bit read.
ReplayStart Start()
{
    ReplayStart start;
    start.scene = "./data/Scenes/Level 1.xml";
    start.seed = 4000000000u;
    start.width = 1280;
    start.height = 720;
    start.fullscreen = true;
    start.progress = "7 1 0";
    return start;
}

// One frame in the body's layout, written byte by byte whatever its numbers: what another program, or
// a hand, could put in a file (the recorder keeps its numbers in range).
void RawFrame(std::vector<uint8_t>& body, float time, int32_t x, int32_t y, const PlatformMessage* messages,
              uint32_t count)
{
    // Lowest byte first, whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
    const auto u32 = [&body](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Copies the bit pattern instead of converting the value, so NaN and infinity reach the file
    // intact.
    const auto bits = [](float f)
    {
        uint32_t b = 0;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    // The message count takes two bytes, low byte first, so a count above 65535 would lose its
    // upper part. With the time and the cursor's x and y at four bytes each, a frame's header is
    // 14 bytes.
    body.push_back(static_cast<uint8_t>(count));
    body.push_back(static_cast<uint8_t>(count >> 8));
    u32(bits(time));
    u32(static_cast<uint32_t>(x));
    u32(static_cast<uint32_t>(y));
    for (uint32_t i = 0; i < count; ++i)
    {
        // One byte of kind and four fields of four bytes make 17 bytes a message. Negative
        // positions go out in two's complement, so -1 is written as ff ff ff ff.
        body.push_back(static_cast<uint8_t>(messages[i].kind));
        u32(messages[i].code);
        u32(bits(messages[i].wheel));
        u32(static_cast<uint32_t>(messages[i].x));
        u32(static_cast<uint32_t>(messages[i].y));
    }
}

} // namespace

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame)
{
    std::vector<PlatformMessage> all;
    // One message of each kind, with every field derived from the kind so that mixed-up fields or
    // messages show. Kind 2 gets code 0xA2, wheel -5, x -6 and y 70002, and such a y does not fit
    // in 16 bits.
    for (uint8_t kind = 0; kind < MessageKindCount; ++kind)
        all.push_back({static_cast<MessageKind>(kind), 0xA0u + kind, -2.5f * kind, -3 * kind, 70000 + kind});
    std::vector<uint8_t> body;
    // The three frames hold no messages, all of them, and two taken from the middle of the list,
    // starting at all[3].
    ReplayFile::AppendFrame(body, 0.0f, 10, 20, nullptr, 0);
    ReplayFile::AppendFrame(body, 0.0175f, -5, 1 << 20, all.data(), static_cast<uint32_t>(all.size()));
    ReplayFile::AppendFrame(body, 0.5f, 0, 0, all.data() + 3, 2);
    EXPECT_EQ(body.size(), 3 * ReplayFile::FrameBytes + (all.size() + 2) * ReplayFile::MessageBytes);
    const std::string bytes = ReplayFile::Encode(Start(), 0xfedcba9876543210ull, 3, body);
    // rfind with position 0 matches only at the very start, so this is a prefix test. What follows
    // the word body is left open.
    EXPECT_EQ(
        bytes.rfind("OREMBA-REPLAY 1\nscene ./data/Scenes/Level 1.xml\nseed 4000000000\nwindow 1280 720 1\n"
                    "progress 7 1 0\nframes 3\nhash fedcba9876543210\nbody ",
                    0),
        0u)
        << bytes.substr(0, 200);

    ReplayFile file;
    std::string error;
    ASSERT_TRUE(file.Decode(bytes, error)) << error;
    EXPECT_EQ(file.start, Start());
    EXPECT_EQ(file.poseHash, 0xfedcba9876543210ull);
    ASSERT_EQ(file.frames.size(), 3u);
    EXPECT_EQ(file.frames[0].cursorX, 10);
    EXPECT_EQ(file.frames[0].messageCount, 0u);
    EXPECT_FLOAT_EQ(file.frames[1].frameTime, 0.0175f);
    EXPECT_EQ(file.frames[1].cursorY, 1 << 20);
    // Messages of all frames share one list, and each frame holds the index of its first. Frame 0
    // has none and frame 1 has all.size(), so frame 2 begins at all.size().
    EXPECT_EQ(file.frames[2].firstMessage, all.size());
    ASSERT_EQ(file.messages.size(), all.size() + 2);
    EXPECT_EQ(std::vector<PlatformMessage>(file.messages.begin(), file.messages.begin() + all.size()), all);
    // The second message of the last frame, which was cut from all[3] and all[4].
    EXPECT_EQ(file.messages[all.size() + 1], all[4]);
}

TEST(ReplayFileTest, TheStepsOfEveryFrameAreKeptWhenAnyFrameTookOtherThanOne)
{
    std::vector<uint8_t> body;
    // Each frame's cursor x is its own number, so the reads below also show that the step counts
    // did not shift or reorder the frames.
    for (int frame = 0; frame < 3; ++frame)
        ReplayFile::AppendFrame(body, 1.0f / 30.0f, frame, 0, nullptr, 0);
    // steps is what Encode is given and read is what Decode must report. Format 2 is used only
    // when some frame took other than one step; an empty list and all ones both give format 1,
    // which reads back as one step a frame.
    const struct
    {
        const char* name;
        std::vector<uint8_t> steps;
        const char* header;
        std::vector<uint8_t> read;
    } cases[] = {
        {"no steps given", {}, "OREMBA-REPLAY 1\n", {1, 1, 1}},
        {"one step a frame", {1, 1, 1}, "OREMBA-REPLAY 1\n", {1, 1, 1}},
        {"slow and fast frames", {2, 0, 4}, "OREMBA-REPLAY 2\n", {2, 0, 4}},
    };
    for (const auto& test : cases)
    {
        const std::string bytes = ReplayFile::Encode(Start(), 9, 3, body, test.steps);
        EXPECT_EQ(bytes.rfind(test.header, 0), 0u) << test.name;
        ReplayFile file;
        std::string error;
        ASSERT_TRUE(file.Decode(bytes, error)) << test.name << ": " << error;
        ASSERT_EQ(file.frames.size(), 3u) << test.name;
        for (size_t f = 0; f < 3; ++f)
        {
            EXPECT_EQ(file.frames[f].steps, test.read[f]) << test.name << " frame " << f;
            EXPECT_EQ(file.frames[f].cursorX, static_cast<int32_t>(f)) << test.name;
        }
    }

    // Encode writes the 9 without complaint and it is Decode that refuses it, whereas the 4 steps
    // of the case above are accepted.
    std::string tooMany = ReplayFile::Encode(Start(), 9, 3, body, {1, 9, 1});
    std::string missing = ReplayFile::Encode(Start(), 9, 3, body, {2, 2, 2});
    // The steps of 2 make Encode choose format 2. Replacing the first 15 characters, up to and
    // including the format digit, relabels the file as format 1 while its step counts are still
    // there.
    missing.replace(0, 15, "OREMBA-REPLAY 1");
    ReplayFile file;
    std::string error;
    EXPECT_FALSE(file.Decode(tooMany, error));
    EXPECT_NE(error.find("it is corrupt"), std::string::npos) << error;
    EXPECT_FALSE(file.Decode(missing, error)) << "format 1 has no steps after its frames";
    EXPECT_NE(error.find("it is corrupt"), std::string::npos) << error;
}

TEST(ReplayFileTest, DamageIsNamedAndNothingIsKept)
{
    const PlatformMessage key = PlatformMessage::Key(MessageKind::KeyDown, 0x41);
    // The frame count is passed apart from the body, so a case can claim more or fewer frames than
    // the body holds. Body damage is done before encoding, so the header is written for the
    // damaged bytes.
    const auto encode = [](std::vector<uint8_t> body, uint32_t frames)
    { return ReplayFile::Encode(Start(), 1, frames, body); };
    std::vector<uint8_t> good;
    ReplayFile::AppendFrame(good, 0.0f, 0, 0, &key, 1);
    ReplayFile::AppendFrame(good, 0.0f, 0, 0, &key, 1);

    std::vector<uint8_t> unknownKind = good;
    // The first message starts right after the first frame's header, and its first byte is the
    // kind.
    unknownKind[ReplayFile::FrameBytes] = 200;
    std::vector<uint8_t> nanTime;
    RawFrame(nanTime, std::numeric_limits<float>::quiet_NaN(), 0, 0, nullptr, 0);
    const PlatformMessage badWheel = PlatformMessage::WheelBy(std::numeric_limits<float>::infinity());
    std::vector<uint8_t> infiniteWheel;
    RawFrame(infiniteWheel, 0.0f, 0, 0, &badWheel, 1);
    std::vector<uint8_t> tooMany = good;
    // The first two bytes are the message count of frame 0, which now claims 65535 messages.
    tooMany[0] = 0xff;
    tooMany[1] = 0xff;
    // Extreme positions, with the checksum of their body: the file is whole, its numbers are not.
    const auto cursorAt = [&](int32_t x, int32_t y)
    {
        std::vector<uint8_t> body;
        RawFrame(body, 0.0f, x, y, nullptr, 0);
        return encode(body, 1);
    };
    const auto messageWith = [&](PlatformMessage message)
    {
        std::vector<uint8_t> body;
        RawFrame(body, 0.0f, 0, 0, &message, 1);
        return encode(body, 1);
    };
    constexpr int32_t Largest = std::numeric_limits<int32_t>::max();
    constexpr int32_t Smallest = std::numeric_limits<int32_t>::min();
    std::vector<uint8_t> negativeTime;
    RawFrame(negativeTime, -1.0f, 0, 0, nullptr, 0);
    // These two are damaged after encoding, because the fault belongs in the header text: index 3
    // is a letter of the magic, and index 14 is the format digit.
    std::string badMagic = encode(good, 2);
    badMagic[3] = 'X';
    std::string version = encode(good, 2);
    version[14] = 'x';

    // The error is matched as a part of the message. Frames are numbered from 0, so in a body of
    // two frames that claims three it is frame 2 that is cut short.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"more frames than the body holds", encode(good, 3), "it is corrupt (frame 2 is cut short)"},
        {"fewer frames than the body holds", encode(good, 1),
         "it is corrupt (its body is longer than its frames)"},
        {"an unknown message kind", encode(unknownKind, 2),
         "it is corrupt (frame 0 holds an unknown message)"},
        {"a frame time that is not a number", encode(nanTime, 1), "it is corrupt (frame 0)"},
        {"an infinite wheel", encode(infiniteWheel, 1), "it is corrupt (frame 0 holds a bad wheel value)"},
        {"too many messages in a frame", encode(tooMany, 2), "it is corrupt (frame 0)"},
        {"a cursor far to the right", cursorAt(Largest, 0),
         "it is corrupt (frame 0 holds a cursor position out of range)"},
        {"a cursor far above", cursorAt(0, Smallest),
         "it is corrupt (frame 0 holds a cursor position out of range)"},
        {"a mouse message far to the left", messageWith(PlatformMessage::Mouse(Smallest, 10)),
         "it is corrupt (frame 0 holds a message out of range)"},
        {"a mouse message far below", messageWith(PlatformMessage::Mouse(10, Largest)),
         "it is corrupt (frame 0 holds a message out of range)"},
        {"a resize to an absurd size", messageWith(PlatformMessage::Sized(Largest, Largest)),
         "it is corrupt (frame 0 holds a message out of range)"},
        {"a key code beyond every key", messageWith(PlatformMessage::Key(MessageKind::KeyDown, 0x10000)),
         "it is corrupt (frame 0 holds a message out of range)"},
        {"a huge wheel turn", messageWith(PlatformMessage::WheelBy(3e38f)),
         "it is corrupt (frame 0 holds a bad wheel value)"},
        {"a negative frame time", encode(negativeTime, 1), "it is corrupt (frame 0)"},
        {"a changed magic", badMagic, "it is not a replay file"},
        {"a version that is not a number", version, "its format version \"x\" is not a number"},
        {"a later version", "OREMBA-REPLAY 7\nanything",
         "written in replay format 7 and this build reads format 1"},
    };
    for (const auto& test : cases)
    {
        ReplayFile file;
        // Leftover frames from an imagined earlier load: finding the list empty afterwards shows
        // that a failed Decode clears the object and does not merely leave it alone.
        file.frames.resize(5);
        std::string error;
        EXPECT_FALSE(file.Decode(test.bytes, error)) << test.name;
        EXPECT_NE(error.find(test.error), std::string::npos) << test.name << ": " << error;
        EXPECT_TRUE(file.frames.empty() && file.messages.empty() && file.start.scene.empty()) << test.name;
    }
}

// The recorder writes only what the reader accepts: a frame that took hours (a machine asleep), a
// cursor dragged far outside the window or an absurd wheel turn is kept within range, not made into a
// recording that cannot be played.
TEST(ReplayFileTest, WhatTheRecorderWritesIsAlwaysWithinWhatTheReaderAccepts)
{
    // The order matters, as the checks below find these messages by index, 0 to 3.
    const PlatformMessage extremes[] = {
        PlatformMessage::Mouse(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
        PlatformMessage::WheelBy(std::numeric_limits<float>::infinity()),
        PlatformMessage::WheelBy(-3e38f),
        PlatformMessage::Key(MessageKind::KeyDown, 0xFFFFFFFFu),
    };
    std::vector<uint8_t> body;
    // Two hours is brought down to MaxFrameTime. The cursor's y of -(1 << 30) fits an int32_t but
    // lies beyond -MaxCoordinate, so the limit that counts is the format's and not the type's.
    ReplayFile::AppendFrame(body, 7200.0f, std::numeric_limits<int32_t>::max(), -(1 << 30), extremes, 4);
    // NaN compares false with every bound, so comparing against the limits does not by itself
    // catch it. It is stored as a time of 0, not as the maximum.
    ReplayFile::AppendFrame(body, std::numeric_limits<float>::quiet_NaN(), 0, 0, nullptr, 0);
    ReplayFile file;
    std::string error;
    // Decode makes the range checks of the damage test, so its success is the main point; the
    // lines below show which value each extreme became.
    ASSERT_TRUE(file.Decode(ReplayFile::Encode(Start(), 1, 2, body), error)) << error;
    EXPECT_EQ(file.frames[0].frameTime, ReplayFile::MaxFrameTime);
    EXPECT_EQ(file.frames[0].cursorX, ReplayFile::MaxCoordinate);
    EXPECT_EQ(file.frames[0].cursorY, -ReplayFile::MaxCoordinate);
    EXPECT_EQ(file.frames[1].frameTime, 0.0f);
    ASSERT_EQ(file.messages.size(), 4u);
    // The limits are the same size on both sides of zero, so the smallest int32_t ends at
    // -MaxCoordinate and the largest at MaxCoordinate.
    EXPECT_EQ(file.messages[0].x, -ReplayFile::MaxCoordinate);
    EXPECT_EQ(file.messages[0].y, ReplayFile::MaxCoordinate);
    // Infinity is treated as a very large turn and kept at the limit with its sign, unlike NaN in
    // the frame time, which has no nearest value.
    EXPECT_EQ(file.messages[1].wheel, ReplayFile::MaxWheelNotches);
    EXPECT_EQ(file.messages[2].wheel, -ReplayFile::MaxWheelNotches);
    EXPECT_EQ(file.messages[3].code, ReplayFile::MaxCode);
}
