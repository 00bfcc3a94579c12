#pragma once
#include "engine/platform/IAudioDevice.h"
#include "support/WaveCapture.h"

#include <functional>
#include <string>
#include <vector>

namespace Testing
{
using namespace Engine;

/// Writes a synthesised sine of the given length as an ".mp3" into the test folder; returns its path.
std::string MakeToneFile(const std::string& name, double seconds, double amplitude = 0.5,
                         double frequency = 440.0);

/// Opens `device`, runs `start`, lets the mixer run for `seconds` while calling Update every few
/// milliseconds (and `each` after every Update, if given), closes the device and returns the mix.
std::vector<float> Listen(IAudioDevice& device, double seconds,
                          const std::function<void(IAudioDevice&)>& start,
                          const std::function<void(IAudioDevice&)>& each = {});

/// Mix sample rate set by WaveCapture.
constexpr int MixRate = 48000;

/// RMS of the last `seconds` of the mix (skipping the final 20 ms, written while closing).
double TailRms(const std::vector<float>& mix, double seconds);

/// Length in seconds from the first to the last sample louder than `threshold`.
double AudibleSeconds(const std::vector<float>& mix, float threshold = 0.01f);

} // namespace Testing
