#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace SoundGen
{

/// Mono samples in [-1, 1] at a sample rate in Hz.
struct Pcm
{
    int sampleRate = 44100;
    std::vector<float> samples;

    double Seconds() const { return double(samples.size()) / sampleRate; }
};

/// A small deterministic generator (xorshift32): the same seed gives the same sound everywhere.
class Random
{
  public:
    explicit Random(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    /// Uniform in [-1, 1).
    float Signed();
    /// Uniform in [0, 1).
    float Unit();

  private:
    uint32_t state;
};

/// A steady sine: the test signal and the core of the tonal effects.
Pcm Tone(double frequency, double seconds, double amplitude, int sampleRate = 44100);
/// Silence of the given length.
Pcm Silence(double seconds, int sampleRate = 44100);

/// Adds `source` into `target` from `at` samples on; with `wrap` the part past the end starts over
/// at the beginning (so loops join without a seam).
void MixInto(Pcm& target, const Pcm& source, size_t at, float gain, bool wrap);
/// One-pole low-pass filter at `cutoff` Hz, in place.
void LowPass(Pcm& pcm, double cutoff);
/// Scales so that the loudest sample has magnitude `peak`.
void Normalize(Pcm& pcm, float peak);
/// Linear fades in and out over the given times.
void Fade(Pcm& pcm, double fadeIn, double fadeOut);

} // namespace SoundGen
