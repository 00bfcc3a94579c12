/*
 * Generates mono sample buffers and shapes them in memory. Tone and Silence create a buffer, while
 * the mixing, filter, level and fade functions change one in place. Call order matters: mixing
 * after Normalize can push samples past the chosen peak again.
 */
#include "soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SoundGen
{

uint32_t Random::Next()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Random::Unit()
{
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result cannot round
    // up to 1.
    return float(Next() >> 8) / float(1u << 24);
}

float Random::Signed()
{
    return Unit() * 2.0f - 1.0f;
}

Pcm Tone(double frequency, double seconds, double amplitude, int sampleRate)
{
    Pcm pcm{sampleRate, std::vector<float>(size_t(std::max(seconds, 0.0) * sampleRate))};
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = float(amplitude * std::sin(step * double(i)));
    return pcm;
}

Pcm Silence(double seconds, int sampleRate)
{
    return Pcm{sampleRate, std::vector<float>(size_t(std::max(seconds, 0.0) * sampleRate))};
}

void MixInto(Pcm& target, const Pcm& source, size_t at, float gain, bool wrap)
{
    const size_t length = target.samples.size();
    if (length == 0)
        return;
    for (size_t i = 0; i < source.samples.size(); ++i)
    {
        size_t j = at + i;
        if (j >= length)
        {
            if (!wrap)
                break;
            // Modulo also covers a source longer than the target: with length 100, at 90 and i
            // 215, j goes from 305 to 5.
            j %= length;
        }
        target.samples[j] += gain * source.samples[i];
    }
}

void LowPass(Pcm& pcm, double cutoff)
{
    const double rc = 1.0 / (2.0 * std::numbers::pi * cutoff);
    const float alpha = float((1.0 / pcm.sampleRate) / (rc + 1.0 / pcm.sampleRate));
    float y = 0.0f;
    for (float& s : pcm.samples)
    {
        y += alpha * (s - y);
        s = y;
    }
}

void Normalize(Pcm& pcm, float peak)
{
    float loudest = 0.0f;
    for (const float s : pcm.samples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent or empty buffer stays unchanged, as its zero peak cannot be a divisor.
    if (loudest <= 0.0f)
        return;
    const float scale = peak / loudest;
    for (float& s : pcm.samples)
        s *= scale;
}

void Fade(Pcm& pcm, double fadeIn, double fadeOut)
{
    const size_t n = pcm.samples.size();
    const size_t in = std::min(n, size_t(fadeIn * pcm.sampleRate));
    const size_t out = std::min(n, size_t(fadeOut * pcm.sampleRate));
    for (size_t i = 0; i < in; ++i)
        pcm.samples[i] *= float(i) / float(in);
    // Runs backwards from the last sample, which gets gain 0: with out 4 the closing gains are
    // 0.75, 0.5, 0.25, 0.
    for (size_t i = 0; i < out; ++i)
        pcm.samples[n - 1 - i] *= float(i) / float(out);
}

} // namespace SoundGen
