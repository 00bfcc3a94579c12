#include "support/AudioTestSignals.h"
#include "engine/platform/openal/OpenALAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

// OpenAL Soft chooses its backend once per process, so each of these runs in a fresh process
// (a re-executed copy of this test program) with its own configuration.
namespace Testing
{
using namespace Engine;
namespace
{

struct AudioDeviceProcessTest : testing::Test
{
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Exits 0 when every check held; the first failed check's number otherwise.
#define REQUIRE(condition, code)                                                                             \
    if (!(condition))                                                                                        \
    std::exit(code)

TEST_F(AudioDeviceProcessTest, NoOutputDeviceLeavesAudioOffWithAMessage)
{
    EXPECT_EXIT(
        {
            WaveCapture::Configure("no-such-backend");
            const std::string tone = MakeToneFile("tone.mp3", 0.2);
            OpenALAudioDevice device;
            std::vector<std::string> messages;
            device.SetMessageSink([&](const std::string& line) { messages.push_back(line); });
            REQUIRE(!device.Open(IAudioDevice::DefaultChannelCount), 2);
            REQUIRE(!device.IsOpen(), 3);
            REQUIRE(messages.size() == 1 && messages[0].find("no output device") != std::string::npos, 4);
            REQUIRE(device.CreateSound(tone, false) == 0, 5);
            REQUIRE(device.Play(1, false) == 0, 6);
            device.Update();
            device.Stop(1);
            device.Close();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
} // namespace Testing

TEST_F(AudioDeviceProcessTest, NullOutputPlaysWithoutHardware)
{
    EXPECT_EXIT(
        {
            WaveCapture::Configure("null");
            const std::string tone = MakeToneFile("tone.mp3", 0.2);
            OpenALAudioDevice device;
            REQUIRE(device.Open(IAudioDevice::DefaultChannelCount), 2);
            const AudioChannelId channel = device.Play(device.CreateSound(tone, true), false);
            REQUIRE(channel != 0, 3);
            for (int i = 0; i < 20; ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                device.Update();
            }
            REQUIRE(device.IsPlaying(channel), 4);
            device.Close();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(AudioDeviceProcessTest, DeviceLostDuringPlayTurnsAudioOffWithAMessage)
{
    // Writing the mix to /dev/full fails as soon as the first block leaves the buffer: OpenAL Soft
    // then reports the device disconnected, as it does for an unplugged headset.
    EXPECT_EXIT(
        {
            WaveCapture::Configure("wave", "/dev/full");
            const std::string tone = MakeToneFile("tone.mp3", 0.2);
            OpenALAudioDevice device;
            std::vector<std::string> messages;
            device.SetMessageSink([&](const std::string& line) { messages.push_back(line); });
            REQUIRE(device.Open(IAudioDevice::DefaultChannelCount), 2);
            const AudioSoundId sound = device.CreateSound(tone, true);
            const AudioChannelId channel = device.Play(sound, false);
            REQUIRE(device.IsPlaying(channel), 3);
            for (int i = 0; i < 200 && device.IsOpen(); ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                device.Update();
            }
            REQUIRE(!device.IsOpen(), 4);
            REQUIRE(messages.size() == 1 && messages[0].find("lost") != std::string::npos, 5);
            REQUIRE(!device.IsPlaying(channel), 6);
            device.SetVolume(channel, 0.5f);
            device.Stop(channel);
            device.ReleaseSound(sound);
            REQUIRE(device.CreateSound(tone, false) == 0, 7);
            device.Update();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Engine
