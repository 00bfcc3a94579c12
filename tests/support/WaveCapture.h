#pragma once
#include <string>
#include <vector>

namespace Testing
{

/// Routes OpenAL Soft's mix into a wave file so that tests can listen to what the audio device
/// plays: mono, 32-bit float, 48 kHz, no limiter, no dithering. OpenAL Soft reads its configuration
/// once per process, at the first device open, so Configure must run before that.
class WaveCapture
{
  public:
    /// Writes a configuration into a fresh temporary folder that makes every device open write its
    /// mix to `outputFile` (default: "mix.wav" in that folder), with `drivers` as the backend list.
    static void Configure(const std::string& drivers = "wave", const std::string& outputFile = "");
    /// The file the mix is written to; complete once the device is closed.
    static const std::string& OutputPath();
    /// The temporary folder of this process (removed at exit).
    static const std::string& Folder();
};

/// Samples of a wave file as floats in [-1, 1], channels interleaved.
struct WaveData
{
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};

/// Reads 8/16/32-bit PCM or 32-bit float wave files, including files whose sizes were never filled in
/// (the data then runs to the end of the file). False with the reason otherwise.
bool ReadWave(const std::string& path, WaveData& wave, std::string& error);

/// Root mean square of samples [begin, begin + count).
double Rms(const std::vector<float>& samples, size_t begin, size_t count);

} // namespace Testing
