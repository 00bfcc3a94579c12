/*
 * Encodes tones with the soundgen encoder, decodes the files through Mp3Decoder and compares
 * lengths and levels, not single samples, because MP3 is lossy. DecodeAll is the shared path from
 * a file to its samples; the tests differ in how they build the file in WaveCapture::Folder(). The
 * last test goes the other way and checks that Open turns down paths that are not regular files.
 */
#include "engine/platform/openal/Mp3Decoder.h"
#include "support/AudioTestSignals.h"
#include "support/PipeWatchdog.h"
#include "soundgen/Mp3Writer.h"
#include "soundgen/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Testing
{
using namespace Engine;
namespace
{

// Read returning 0 ends the loop, and that alone does not tell the end of the audio from a
// decoding error, so Failed() is asked afterwards.
std::vector<int16_t> DecodeAll(const std::string& path)
{
    Mp3Decoder decoder;
    std::string error;
    EXPECT_TRUE(decoder.Open(path, error)) << error;
    std::vector<int16_t> all;
    std::vector<int16_t> block(4096);
    while (const size_t got = decoder.Read(block.data(), block.size()))
        all.insert(all.end(), block.begin(), block.begin() + long(got));
    EXPECT_FALSE(decoder.Failed()) << decoder.FailureText();
    return all;
}

// Loops join without a gap or an overlap only if decoding gives back exactly the samples encoded.
TEST(Mp3DecoderTest, DecodesExactlyTheEncodedLengthAndLevel)
{
    struct Case
    {
        double seconds;
        int rate;
    };
    // 0.05 s at 44100 Hz is 2205 samples, not a multiple of the 1152 samples in an MP3 frame, so
    // encoder delay and padding left in would show up in the count.
    for (const Case c : {Case{0.05, 44100}, Case{1.0, 44100}, Case{2.0, 48000}, Case{0.5, 22050}})
    {
        const SoundGen::Pcm tone = SoundGen::Tone(440.0, c.seconds, 0.5, c.rate);
        const std::string path = WaveCapture::Folder() + "/exact.mp3";
        std::string error;
        ASSERT_TRUE(SoundGen::WriteMp3(tone, path, error, 128)) << error;
        // Opened only for the rate and announced length; DecodeAll reads the file through a
        // decoder of its own.
        Mp3Decoder decoder;
        ASSERT_TRUE(decoder.Open(path, error)) << error;
        EXPECT_EQ(decoder.SampleRate(), c.rate);
        EXPECT_EQ(decoder.AnnouncedLength(), int64_t(tone.samples.size()));
        const std::vector<int16_t> decoded = DecodeAll(path);
        ASSERT_EQ(decoded.size(), tone.samples.size()) << c.seconds << " s at " << c.rate << " Hz";
        double sum = 0.0;
        for (const int16_t s : decoded)
            sum += double(s) * s;
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354; dividing by 32768
        // brings the 16-bit samples to that scale.
        EXPECT_NEAR(std::sqrt(sum / double(decoded.size())) / 32768.0, 0.5 / std::sqrt(2.0), 0.02);
    }
}

TEST(Mp3DecoderTest, StereoIsMixedDownToOneChannel)
{
    // Every sound is a point source: a tone on the left only comes out at half its level.
    const SoundGen::Pcm left = SoundGen::Tone(440.0, 0.5, 0.6);
    const SoundGen::Pcm right = SoundGen::Silence(0.5);
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(SoundGen::EncodeMp3Stereo(left, right, 192, bytes, error)) << error;
    const std::string path = WaveCapture::Folder() + "/stereo.mp3";
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // DecodeAll opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    const std::vector<int16_t> decoded = DecodeAll(path);
    ASSERT_EQ(decoded.size(), left.samples.size());
    double sum = 0.0;
    for (const int16_t s : decoded)
        sum += double(s) * s;
    // Averaging 0.6 with silence gives amplitude 0.3, an RMS of about 0.212; adding the channels
    // would give 0.424 and fail.
    EXPECT_NEAR(std::sqrt(sum / double(decoded.size())) / 32768.0, 0.3 / std::sqrt(2.0), 0.02);
}

TEST(Mp3DecoderTest, AnId3TagBeforeTheAudioIsSkipped)
{
    const std::string plain = MakeToneFile("tagged_source.mp3", 0.3);
    std::ifstream in(plain, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string audio((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // ID3v2.3 header announcing a 20-byte tag (syncsafe size), then the tag's padding.
    const std::string tagged = std::string("ID3\x03\0\0\0\0\0\x14", 10) + std::string(20, '\0') + audio;
    const std::string path = WaveCapture::Folder() + "/tagged.mp3";
    std::ofstream(path, std::ios::binary) << tagged;
    EXPECT_EQ(DecodeAll(path).size(), DecodeAll(plain).size());
}

TEST(Mp3DecoderTest, APipeOrAFolderInPlaceOfTheFileIsRefusedWithoutWaiting)
{
    const std::string pipe = WaveCapture::Folder() + "/decoder-pipe.mp3";
    const std::string folder = WaveCapture::Folder() + "/decoder-folder.mp3";
    std::filesystem::create_directory(folder);
    {
        // Opening a pipe for reading blocks until a writer appears, so the type has to be checked
        // before the open.
        PipeWatchdog watchdog({pipe});
        for (const std::string& path : {pipe, folder})
        {
            Mp3Decoder decoder;
            std::string error;
            EXPECT_FALSE(decoder.Open(path, error)) << path;
            EXPECT_EQ(error, "is not a regular file") << path;
        }
        EXPECT_EQ(watchdog.Stop(), 0) << "the decoder waited on the pipe until the watchdog freed it";
    }
    std::filesystem::remove(folder);
}

} // namespace
} // namespace Testing
