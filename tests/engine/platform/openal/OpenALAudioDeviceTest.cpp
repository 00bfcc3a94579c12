/*
 * Plays sounds through OpenALAudioDevice and judges the result by the captured mix and by what the
 * device reports about its voices. Most tests go through Listen, which runs a start callback to
 * create and play sounds, may run a second callback on each update, and returns the mixed samples
 * for Rms, TailRms and AudibleSeconds to measure. Loudness is compared with FullLevel, the same
 * tone at full volume, so the checks do not depend on absolute output level. Tests about handles,
 * errors and decoding open the device themselves and call it directly.
 */
#include "engine/platform/openal/OpenALAudioDevice.h"
#include "support/AudioTestSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace Testing
{
using namespace Engine;
namespace
{

// Upper limit for the RMS of a mix that counts as silent.
constexpr double Silent = 1e-6;

// Each test gets a new, unopened device and an empty message list; the two tone files are shared
// by the whole suite.
struct OpenALAudioDeviceTest : testing::Test
{
    // Encoding the files once per suite is enough because the tests just read them.
    static void SetUpTestSuite()
    {
        tone = MakeToneFile("tone.mp3", 1.0);
        blip = MakeToneFile("blip.mp3", 0.1);
    }

    OpenALAudioDevice device;
    std::vector<std::string> messages;
    inline static std::string tone;
    inline static std::string blip;

    void SetUp() override
    {
        // Collects what the device reports, so tests can check both the wording and the absence of
        // messages.
        device.SetMessageSink([this](const std::string& line) { messages.push_back(line); });
    }

    // Level of the steady tone played close by at full volume, the reference for every ratio.
    static double FullLevel()
    {
        // Measured on first use and kept for the rest of the process. It uses a device of its own,
        // so the device under test and its messages are not touched.
        static const double level = []
        {
            OpenALAudioDevice reference;
            const auto mix =
                Listen(reference, 0.3, [](IAudioDevice& d) { d.Play(d.CreateSound(tone, true), false); });
            // Measures the last 0.1 s, when the looping tone has long started, so the silence
            // before the onset does not lower the reference.
            return TailRms(mix, 0.1);
        }();
        return level;
    }
};

// Covers a voice that plays, one that starts paused, and one that is paused while it is being
// heard.
TEST_F(OpenALAudioDeviceTest, PlayingVoiceIsHeardPausedVoiceIsSilent)
{
    const auto playing =
        Listen(device, 0.3, [](IAudioDevice& d) { d.Play(d.CreateSound(tone, true), false); });
    EXPECT_GT(TailRms(playing, 0.1), 0.2);

    const auto paused = Listen(device, 0.3,
                               [](IAudioDevice& d)
                               {
                                   const AudioChannelId c = d.Play(d.CreateSound(tone, true), true);
                                   EXPECT_TRUE(d.IsPlaying(c)) << "a paused voice still counts as playing";
                                   EXPECT_TRUE(d.IsPaused(c));
                               });
    // Checks the whole mix, since a voice started paused must not let even a first block through.
    EXPECT_LT(Rms(paused, 0, paused.size()), Silent);

    // Set by the start callback and used by the update callback, so it has to live outside both.
    AudioChannelId channel = 0;
    int updates = 0;
    const auto pausedLater = Listen(
        device, 0.4, [&](IAudioDevice& d) { channel = d.Play(d.CreateSound(tone, true), false); },
        [&](IAudioDevice& d)
        {
            // Updates come about 5 ms apart, so the pause falls near 0.1 s of the 0.4 s run. That
            // leaves time to hear the tone first and a silent last 0.1 s.
            if (++updates == 20)
                d.SetPaused(channel, true);
        });
    EXPECT_GT(AudibleSeconds(pausedLater), 0.02) << "heard before the pause";
    EXPECT_LT(TailRms(pausedLater, 0.1), Silent) << "silent after the pause";
} // namespace Testing

// Checks the stored volume as well as the amplitude that is really mixed.
TEST_F(OpenALAudioDeviceTest, VolumeScalesAmplitude)
{
    struct Case
    {
        float volume;
        double expected;
    };
    // Volumes outside 0 to 1 are clamped: 1.5 plays as 1 and -1 as 0. NaN becomes 0, so a bad
    // value mutes the voice instead of reaching the mixer.
    const Case cases[] = {{1.0f, 1.0}, {0.5f, 0.5}, {0.25f, 0.25}, {1.5f, 1.0}, {-1.0f, 0.0}, {NAN, 0.0}};
    for (const Case& c : cases)
    {
        AudioChannelId channel = 0;
        const auto mix = Listen(device, 0.3,
                                [&](IAudioDevice& d)
                                {
                                    channel = d.Play(d.CreateSound(tone, true), false);
                                    d.SetVolume(channel, c.volume);
                                    EXPECT_FLOAT_EQ(d.GetVolume(channel), float(c.expected));
                                });
        // A ratio to the reference tone, so volume 0.25 has to give 0.25 within 0.02.
        EXPECT_NEAR(TailRms(mix, 0.1) / FullLevel(), c.expected, 0.02) << "volume " << c.volume;
    }
}

// The gain is the minimum distance divided by the distance, with the distance held between minimum
// and maximum.
TEST_F(OpenALAudioDeviceTest, LoudnessFallsAsMinimumOverDistanceBetweenMinimumAndMaximum)
{
    struct Case
    {
        float listenerX, sourceX, sourceY;
        double expected;
    };
    // Minimum distance 1, maximum 4: full up to 1, then 1 / distance, constant past 4.
    const Case cases[] = {{0, 0, 0, 1.0},  {0, 0.5f, 0, 1.0}, {0, 1, 0, 1.0},
                          {0, 2, 0, 0.5},  {0, 0, -2, 0.5},   {0, 4, 0, 0.25},
                          {0, 8, 0, 0.25}, {10, 12, 0, 0.5},  {10, 10, 3, 1 / 3.0}};
    // With the listener at 10 and the source at 12 the distance is 2 and the gain 1 / 2. A source
    // at (10, 3) is 3 away and gives 1 / 3. Both would come out at 0.25 if the listener's position
    // were ignored.
    for (const Case& c : cases)
    {
        const auto mix = Listen(device, 0.3,
                                [&](IAudioDevice& d)
                                {
                                    d.SetListenerPosition(c.listenerX, 0.0f);
                                    const AudioChannelId channel = d.Play(d.CreateSound(tone, true), false);
                                    d.Set3DMinMaxDistance(channel, 1.0f, 4.0f);
                                    d.Set3DPosition(channel, c.sourceX, c.sourceY);
                                    // Invalid ranges and positions are refused and change nothing.
                                    d.Set3DMinMaxDistance(channel, 3.0f, 2.0f);
                                    // The refused calls follow the valid ones on purpose: if one
                                    // of them took effect, it would replace the good settings and
                                    // change the measured level.
                                    d.Set3DMinMaxDistance(channel, NAN, 2.0f);
                                    d.Set3DPosition(channel, INFINITY, 0.0f);
                                });
        EXPECT_NEAR(TailRms(mix, 0.1) / FullLevel(), c.expected, 0.02)
            << "listener at " << c.listenerX << ", source at " << c.sourceX << ", " << c.sourceY;
    }
}

// One decoded sound can feed several voices, each with its own handle, and the sound's release
// ends them together.
TEST_F(OpenALAudioDeviceTest, TwoVoicesShareOneSoundAndReleasingItSilencesBoth)
{
    AudioSoundId sound = 0;
    AudioChannelId first = 0;
    AudioChannelId second = 0;
    int updates = 0;
    const auto mix = Listen(
        device, 0.5,
        [&](IAudioDevice& d)
        {
            sound = d.CreateSound(tone, true);
            first = d.Play(sound, false);
            second = d.Play(sound, false);
            EXPECT_NE(first, second);
        },
        [&](IAudioDevice& d)
        {
            // Around 0.15 s into the run, late enough for both voices to be heard and early enough
            // to leave a silent tail.
            if (++updates == 30)
            {
                EXPECT_TRUE(d.IsPlaying(first));
                EXPECT_TRUE(d.IsPlaying(second));
                // Both voices must be gone when this returns, without waiting for the next Update.
                d.ReleaseSound(sound);
                EXPECT_FALSE(d.IsPlaying(first));
                EXPECT_FALSE(d.IsPlaying(second));
                // Dead handles and the released sound are harmless from now on.
                d.SetVolume(first, 1.0f);
                d.SetPaused(second, false);
                d.Stop(first);
                EXPECT_EQ(d.Play(sound, false), 0u);
            }
        });
    EXPECT_GT(AudibleSeconds(mix), 0.05);
    // The sound loops, so silence at the end can come from the release alone.
    EXPECT_LT(TailRms(mix, 0.1), Silent);
}

// Handles outlive their voices in game code, so calls through a stale handle must do nothing and
// must not reach a newer voice.
TEST_F(OpenALAudioDeviceTest, StoppingIsSafeOnEmptyDeadAndFinishedVoices)
{
    ASSERT_TRUE(device.Open(IAudioDevice::DefaultChannelCount));
    // 0 is what Play returns when it starts nothing, so callers may pass it on unchecked.
    device.Stop(0);
    device.Stop(0xFFFFFFFFu);
    const AudioSoundId sound = device.CreateSound(tone, false);
    // Started paused, so the voice cannot run to its end while the test is looking at it.
    const AudioChannelId channel = device.Play(sound, true);
    ASSERT_TRUE(device.IsPlaying(channel));
    device.Stop(channel);
    EXPECT_FALSE(device.IsPlaying(channel));
    device.Stop(channel);
    // A new voice on the same slot is not reachable through the old handle.
    const AudioChannelId next = device.Play(sound, true);
    device.Stop(channel);
    // Had the old handle reached the new voice, Stop would have ended it or this call would have
    // unpaused it; the next two checks tell these apart.
    device.SetPaused(channel, false);
    EXPECT_TRUE(device.IsPlaying(next));
    EXPECT_TRUE(device.IsPaused(next));
    // Closing ends the remaining voices, and their handles stay harmless afterwards.
    device.Close();
    EXPECT_FALSE(device.IsPlaying(next));
    device.Stop(next);
}

// When no channel is free, Play takes over the one of the oldest voice instead of failing.
TEST_F(OpenALAudioDeviceTest, AllChannelsBusyTheLongestPlayingVoiceGivesWay)
{
    ASSERT_TRUE(device.Open(IAudioDevice::DefaultChannelCount));
    const AudioSoundId sound = device.CreateSound(tone, true);
    std::vector<AudioChannelId> channels;
    // The bound is inclusive, so this starts one voice more than there are channels. Paused voices
    // occupy a channel too, and the extra one pushes out the first.
    for (int i = 0; i <= IAudioDevice::DefaultChannelCount; ++i)
        channels.push_back(device.Play(sound, true));
    EXPECT_FALSE(device.IsPlaying(channels.front()));
    for (size_t i = 1; i < channels.size(); ++i)
        EXPECT_TRUE(device.IsPlaying(channels[i])) << "voice " << i;
}

// Plays the same 0.1 s file once and in a loop, side by side.
TEST_F(OpenALAudioDeviceTest, OneShotVoiceEndsAndLoopingVoiceGoesOn)
{
    AudioChannelId once = 0;
    AudioChannelId looping = 0;
    int updates = 0;
    // The results are gathered in flags that start false, so the test also fails if the run ends
    // before the 60th update.
    bool onceHeard = false;
    bool onceEnded = false;
    bool loopingOn = false;
    Listen(
        device, 0.5,
        [&](IAudioDevice& d)
        {
            once = d.Play(d.CreateSound(blip, false), false);
            looping = d.Play(d.CreateSound(blip, true), false);
            onceHeard = d.IsPlaying(once);
        },
        [&](IAudioDevice& d)
        {
            // 60 updates are about 0.3 s, three times the length of the file.
            if (++updates == 60)
            {
                onceEnded = !d.IsPlaying(once);
                loopingOn = d.IsPlaying(looping);
            }
        });
    EXPECT_TRUE(onceHeard);
    EXPECT_TRUE(onceEnded) << "a 0.1 s sound has ended after 0.3 s";
    EXPECT_TRUE(loopingOn);
}

// The loop count is the number of repeats after the first pass, so count 2 means three passes.
TEST_F(OpenALAudioDeviceTest, LoopCountSetsHowManyPassesFollow)
{
    struct Case
    {
        bool looping;
        int count;
        double passes;
    };
    // A count set on the voice overrides the sound's looping flag: a looping sound with 0 plays
    // once, and a non-looping one with 3 plays four times. Four passes take 0.4 s and fit well
    // inside the 0.8 s run.
    const Case cases[] = {{true, 0, 1}, {true, 2, 3}, {false, 3, 4}, {false, 0, 1}};
    for (const Case& c : cases)
    {
        const auto mix = Listen(device, 0.8,
                                [&](IAudioDevice& d)
                                {
                                    const AudioChannelId channel =
                                        d.Play(d.CreateSound(blip, c.looping), false);
                                    d.SetLoopCount(channel, c.count);
                                });
        // The tolerance is a tenth of one pass, so a missing or extra pass cannot slip through.
        EXPECT_NEAR(AudibleSeconds(mix), 0.1 * c.passes, 0.01) << "loop count " << c.count;
    }

    // Forever, then 0 while playing: the current pass is the last.
    AudioChannelId channel = 0;
    int updates = 0;
    // Both flags start at the opposite of the expected value, so a callback that does not get that
    // far fails the test.
    bool playingBefore = false;
    bool playingAfter = true;
    const auto mix = Listen(
        device, 1.0,
        [&](IAudioDevice& d)
        {
            channel = d.Play(d.CreateSound(blip, false), false);
            // -1 repeats without end, even though the sound was created as non-looping.
            d.SetLoopCount(channel, -1);
        },
        [&](IAudioDevice& d)
        {
            ++updates;
            // Near 0.3 s a single pass would be long over, so a voice still playing proves the
            // endless loop. By update 120, near 0.6 s, the pass under way at the change has
            // finished.
            if (updates == 60)
            {
                playingBefore = d.IsPlaying(channel);
                d.SetLoopCount(channel, 0);
            }
            if (updates == 120)
                playingAfter = d.IsPlaying(channel);
        });
    EXPECT_TRUE(playingBefore);
    EXPECT_FALSE(playingAfter);
    EXPECT_LT(TailRms(mix, 0.2), Silent);
}

// Plays the first 1.2 s of a 9 s file and looks for holes between the streamed buffers.
TEST_F(OpenALAudioDeviceTest, LongSoundStreamsWithoutGaps)
{
    const std::string longTone = MakeToneFile("long.mp3", 9.0);
    AudioSoundId sound = 0;
    const auto mix = Listen(device, 1.2,
                            [&](IAudioDevice& d)
                            {
                                sound = d.CreateSound(longTone, false);
                                d.Play(sound, false);
                            });
    size_t onset = 0;
    // Skips the silence before the sound starts; the gap check needs to begin at the first audible
    // sample.
    while (onset < mix.size() && std::fabs(mix[onset]) < 0.01f)
        ++onset;
    // Demands more than one second of mix after the onset, so the loop below has windows to check
    // and its unsigned subtraction cannot wrap.
    ASSERT_LT(onset + MixRate, mix.size());
    // Every 5 ms window from the start to the close holds the full tone: no underrun.
    const size_t window = MixRate / 200;
    // Stops 20 ms before the end of the mix, where the closing of the device may cut the tone. The
    // tolerance of 0.1 is wider than elsewhere because such a short window may hold a broken
    // number of cycles.
    for (size_t at = onset; at + window < mix.size() - MixRate / 50; at += window)
        ASSERT_NEAR(Rms(mix, at, window) / FullLevel(), 1.0, 0.1) << "at " << double(at) / MixRate << " s";
}

// Decoding has to run ahead of playback: the whole 7 s file must be ready long before it could
// have been heard.
TEST_F(OpenALAudioDeviceTest, StreamedSoundDecodesAheadAndLoops)
{
    const std::string longTone = MakeToneFile("long_loop.mp3", 7.0);
    ASSERT_TRUE(device.Open(IAudioDevice::DefaultChannelCount));
    const AudioSoundId sound = device.CreateSound(longTone, true);
    ASSERT_NE(sound, 0u);
    const AudioChannelId channel = device.Play(sound, false);
    // At most 400 waits of 5 ms, about 2 s, so a stalled decoder fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 400 && !device.IsFullyDecoded(sound); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        device.Update();
    }
    EXPECT_TRUE(device.IsFullyDecoded(sound));
    EXPECT_TRUE(device.IsPlaying(channel));
    device.SetLoopCount(channel, 0);
    // Loop count 0 ends the voice after the current pass, not at once, and that pass still has
    // seconds to go.
    EXPECT_TRUE(device.IsPlaying(channel));
    device.ReleaseSound(sound);
    EXPECT_FALSE(device.IsPlaying(channel));
    // The streamed text is evaluated on failure alone, so front is not called on an empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(OpenALAudioDeviceTest, StreamedLoopsJoinWithoutGapsAndCountPasses)
{
    // Streaming everything past 0.3 s makes a 1 s tone a streamed sound that wraps within the run.
    struct Case
    {
        bool looping;
        int loopCount;
        double audible;
    };
    // The first case leaves the sound's own looping flag in charge and looks for gaps; an audible
    // time of 0 marks it. The second plays a non-looping sound with one repeat and measures 2
    // passes of 1 s.
    for (const Case c : {Case{true, -1, 0.0}, Case{false, 1, 2.0}})
    {
        OpenALAudioDevice streaming(0.3);
        const auto mix = Listen(streaming, 2.6,
                                [&](IAudioDevice& d)
                                {
                                    const AudioChannelId channel =
                                        d.Play(d.CreateSound(tone, c.looping), false);
                                    if (c.loopCount >= 0)
                                        d.SetLoopCount(channel, c.loopCount);
                                });
        if (c.audible > 0.0)
        {
            EXPECT_NEAR(AudibleSeconds(mix), c.audible, 0.02) << "two passes of the streamed tone";
            // This mix ends in silence once its two passes are over, which the window check below
            // would report as a gap.
            continue;
        }
        size_t onset = 0;
        while (onset < mix.size() && std::fabs(mix[onset]) < 0.01f)
            ++onset;
        const size_t window = MixRate / 200;
        // The run lasts 2.6 s, so the windows cross the joins 1 s and 2 s after the onset. A gap
        // or a click of silence at either one lowers the level of its window.
        for (size_t at = onset; at + window < mix.size() - MixRate / 50; at += window)
            ASSERT_NEAR(Rms(mix, at, window) / FullLevel(), 1.0, 0.1)
                << "at " << double(at) / MixRate << " s";
    }
}

// A file that cannot be used gives sound 0 and exactly one message with its path and the reason; a
// truncated one still plays.
TEST_F(OpenALAudioDeviceTest, BrokenFilesMakeNoSoundAndSaySo)
{
    const std::string folder = WaveCapture::Folder() + "/";
    std::ifstream source(tone, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    // Returns the full path, so a table row can create its file and name it in one expression.
    auto write = [&](const std::string& name, const std::string& content)
    {
        std::ofstream(folder + name, std::ios::binary) << content;
        return folder + name;
    };
    struct Case
    {
        std::string path;
        std::string reason;
    };
    // The binary headers are built with explicit lengths because they contain zero bytes. The rows
    // run from no file at all to a well-formed 32-byte ID3 tag with nothing behind it.
    const Case cases[] = {
        {folder + "missing.mp3", "cannot be opened"},
        {write("empty.mp3", ""), "is empty"},
        {write("text.mp3", "This is a text file, not a sound at all.\n"), "is not an MP3 file"},
        {write("picture.mp3", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(600, '\x55')),
         "is not an MP3 file"},
        {write("wave.mp3", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(2000, '\0')),
         "is not an MP3 file"},
        {write("cut.mp3", bytes.substr(0, 3)), "too short"},
        {write("header_only.mp3", bytes.substr(0, 200)), "holds no"},
        {write("id3_only.mp3", std::string("ID3\x03\0\0\0\0\0\x20", 10) + std::string(32, '\0')), "no audio"},
    };
    ASSERT_TRUE(device.Open(IAudioDevice::DefaultChannelCount));
    for (const Case& c : cases)
    {
        // Cleared for each row, so the count of one belongs to this file alone.
        messages.clear();
        EXPECT_EQ(device.CreateSound(c.path, false), 0u) << c.path;
        ASSERT_EQ(messages.size(), 1u) << c.path;
        EXPECT_NE(messages[0].find(c.path), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
    }

    // Cut in half: the first half plays, with a warning.
    messages.clear();
    const AudioSoundId half = device.CreateSound(write("half.mp3", bytes.substr(0, bytes.size() / 2)), false);
    // Damage in the middle is a warning, not a refusal: the sound gets a valid handle and can be
    // played.
    EXPECT_NE(half, 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("truncated"), std::string::npos) << messages[0];
    EXPECT_TRUE(device.IsPlaying(device.Play(half, true)));
}

// Uses the device without calling Open, as a game without audio would. Calls that return a handle
// give 0, the rest do nothing, and no message is sent.
TEST_F(OpenALAudioDeviceTest, ClosedDeviceDoesNothing)
{
    EXPECT_EQ(device.CreateSound(tone, false), 0u);
    EXPECT_EQ(device.Play(1, false), 0u);
    device.Update();
    device.SetListenerPosition(1.0f, 2.0f);
    device.SetLoopCount(1, 3);
    EXPECT_FALSE(device.IsPlaying(1));
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace Engine
