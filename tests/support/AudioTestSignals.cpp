/*
 * Makes tone files for audio tests, plays a device into a wave file in real time, and measures the
 * samples read back. Listen supplies the mix that TailRms and AudibleSeconds take, and both
 * convert between samples and seconds with MixRate, which Listen checks against the file.
 */
#include "support/AudioTestSignals.h"

#include "soundgen/Mp3Writer.h"
#include "soundgen/Synth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace Testing
{
using namespace Engine;

std::string MakeToneFile(const std::string& name, double seconds, double amplitude, double frequency)
{
    const std::string path = WaveCapture::Folder() + "/" + name;
    std::string error;
    EXPECT_TRUE(SoundGen::WriteMp3(SoundGen::Tone(frequency, seconds, amplitude), path, error)) << error;
    return path;
} // namespace Testing

std::vector<float> Listen(IAudioDevice& device, double seconds,
                          const std::function<void(IAudioDevice&)>& start,
                          const std::function<void(IAudioDevice&)>& each)
{
    EXPECT_TRUE(device.Open(IAudioDevice::DefaultChannelCount));
    start(device);
    // The wave writer mixes in real time: the file grows by what the mixer produced meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        device.Update();
        if (each)
            each(device);
    }
    // The file is read only after closing, since closing still writes to it.
    device.Close();
    WaveData wave;
    std::string error;
    EXPECT_TRUE(ReadWave(WaveCapture::OutputPath(), wave, error)) << error;
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.sampleRate, MixRate);
    return wave.samples;
}

double TailRms(const std::vector<float>& mix, double seconds)
{
    const size_t guard = MixRate / 50;
    const size_t count = size_t(seconds * MixRate);
    // A mix too short for the window gives -1, which no RMS can be, so it is not mistaken for
    // silence.
    if (mix.size() < count + guard)
        return -1.0;
    // For half a second of a 96000-sample mix, the window starts at 96000 - 960 - 24000 = 71040.
    return Rms(mix, mix.size() - guard - count, count);
}

double AudibleSeconds(const std::vector<float>& mix, float threshold)
{
    // Starting at the size marks that nothing loud was found; silence and a single loud sample
    // both give 0.
    size_t first = mix.size();
    size_t last = 0;
    for (size_t i = 0; i < mix.size(); ++i)
        if (std::fabs(mix[i]) > threshold)
        {
            first = std::min(first, i);
            last = i;
        }
    return first < mix.size() ? double(last - first) / MixRate : 0.0;
}

} // namespace Engine
