// The night level's sounds: the hazards (fire, falling rock), the chain and bouncy strokes, the brush
// pick-up and a slower, darker music loop. Built only from the synthesiser's primitives, so the same
// program always writes the same bytes.
#include "soundgen/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SoundGen
{

namespace
{
constexpr int Rate = 44100;
constexpr double TwoPi = 2.0 * std::numbers::pi;

size_t At(double seconds)
{
    return size_t(seconds * Rate);
}

double Midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// White noise through a one-pole low-pass at `cutoff`, with a linear attack and exponential decay.
Pcm Rumble(double seconds, uint32_t seed, double cutoff, double attack, double decay)
{
    Pcm pcm = Silence(seconds);
    Random random(seed);
    const float alpha = float(1.0 - std::exp(-TwoPi * cutoff / Rate));
    float y = 0.0f;
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = double(i) / Rate;
        y += alpha * (random.Signed() - y);
        const double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t * decay);
        pcm.samples[i] = float(env) * y;
    }
    return pcm;
}

// A short metallic tick: a few inharmonic partials dying within tens of milliseconds.
Pcm Clink(double frequency, double seconds, double decay)
{
    Pcm pcm = Silence(seconds);
    const double partials[][2] = {{1.0, 1.0}, {2.32, 0.6}, {4.25, 0.35}, {6.8, 0.2}};
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = double(i) / Rate;
        double s = 0.0;
        for (const auto& p : partials)
            s += p[1] * std::sin(TwoPi * frequency * p[0] * t);
        pcm.samples[i] = float(s * std::exp(-t * decay) * std::min(1.0, t / 0.001));
    }
    return pcm;
}

// A roaring bed with licks of brighter noise: loops seamlessly for burning hazards.
Pcm FireBurn()
{
    const double seconds = 2.0;
    Pcm pcm = Rumble(seconds, 101, 500.0, 0.0, 0.0);
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = double(i) / Rate;
        // Two slow swells whose periods divide the loop length, so the end meets the start.
        pcm.samples[i] *= float(0.55 + 0.25 * std::sin(TwoPi * t / 1.0) + 0.2 * std::sin(TwoPi * t / 0.5));
    }
    Random random(103);
    for (int i = 0; i < 22; ++i)
        MixInto(pcm, Rumble(0.06, 110 + i, 4000.0, 0.002, 60.0), size_t(random.Unit() * pcm.samples.size()),
                0.4f + 0.4f * random.Unit(), true);
    Normalize(pcm, 0.7f);
    return pcm;
}

// A heavy thud followed by scattering gravel.
Pcm RockFall()
{
    Pcm pcm = Silence(1.2);
    Pcm thud = Tone(55.0, 0.5, 1.0);
    for (size_t i = 0; i < thud.samples.size(); ++i)
        thud.samples[i] *= float(std::exp(-double(i) / Rate * 9.0));
    MixInto(pcm, thud, 0, 0.9f, false);
    MixInto(pcm, Rumble(1.0, 121, 700.0, 0.002, 5.0), 0, 0.8f, false);
    Random random(123);
    for (int i = 0; i < 12; ++i)
        MixInto(pcm, Rumble(0.03, 130 + i, 3000.0, 0.001, 90.0), At(0.15 + 0.9 * random.Unit()),
                0.2f + 0.3f * random.Unit(), false);
    Fade(pcm, 0.0, 0.1);
    Normalize(pcm, 0.85f);
    return pcm;
}

// Links settling one after another: a falling run of clinks.
Pcm ChainRattle()
{
    Pcm pcm = Silence(0.7);
    Random random(141);
    for (int i = 0; i < 9; ++i)
        MixInto(pcm, Clink(1800.0 + 900.0 * random.Unit(), 0.12, 45.0), At(0.06 * i + 0.02 * random.Unit()),
                0.7f - 0.05f * i, false);
    Fade(pcm, 0.0, 0.05);
    Normalize(pcm, 0.7f);
    return pcm;
}

// A springy "boing": a low sine whose pitch wobbles upward and decays.
Pcm Bounce()
{
    Pcm pcm = Silence(0.45);
    double phase = 0.0;
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = double(i) / Rate;
        const double f = 180.0 + 260.0 * (1.0 - std::exp(-t * 12.0)) + 40.0 * std::sin(TwoPi * 11.0 * t);
        phase += TwoPi * f / Rate;
        pcm.samples[i] = float(std::exp(-t * 7.0) * std::min(1.0, t / 0.004) * std::sin(phase));
    }
    Fade(pcm, 0.0, 0.04);
    Normalize(pcm, 0.8f);
    return pcm;
}

// Three rising chimes: a brush has been found.
Pcm Pickup()
{
    Pcm pcm = Silence(0.9);
    const int notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i)
        MixInto(pcm, Clink(Midi(notes[i]), 0.6, 6.0), At(0.07 * i), 0.5f, false);
    Fade(pcm, 0.0, 0.1);
    Normalize(pcm, 0.75f);
    return pcm;
}

// A slow night theme: D minor, B flat, F, C as sparse bells over a low drone; loops seamlessly.
Pcm NightMusic()
{
    const double seconds = 24.0;
    Pcm pcm = Silence(seconds);
    const int roots[] = {50, 46, 53, 48};
    const int shape[][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};
    const double beat = 0.75;
    Random random(151);
    const size_t steps = size_t(seconds / beat);
    for (size_t step = 0; step < steps; ++step)
    {
        const size_t chord = (step / 8) % 4;
        if (step % 8 == 0)
        {
            Pcm pad = Tone(Midi(roots[chord] - 12), 6.5, 0.5);
            MixInto(pad, Tone(Midi(roots[chord] - 5), 6.5, 0.25), 0, 1.0f, false);
            Fade(pad, 1.5, 2.0);
            MixInto(pcm, pad, At(double(step) * beat), 0.35f, true);
        }
        // Every other beat a chime, sometimes skipped: the night is quiet.
        if (step % 2 == 1 && random.Unit() < 0.3f)
            continue;
        const int degree = shape[chord][(step * 5 / 3) % 3];
        const int octave = (step % 4 == 3) ? 24 : 12;
        MixInto(pcm, Clink(Midi(roots[chord] + octave + degree), 2.0, 2.6), At(double(step) * beat),
                0.12f + 0.05f * random.Unit(), true);
    }
    LowPass(pcm, 3500.0);
    Normalize(pcm, 0.65f);
    return pcm;
}

} // namespace

void AddLevel1Sounds(std::vector<SoundRecipe>& sounds)
{
    sounds.push_back({"level1_fire.mp3", FireBurn});
    sounds.push_back({"level1_rock_fall.mp3", RockFall});
    sounds.push_back({"level1_chain.mp3", ChainRattle});
    sounds.push_back({"level1_bounce.mp3", Bounce});
    sounds.push_back({"level1_pickup.mp3", Pickup});
    sounds.push_back({"music_night.mp3", NightMusic});
}

} // namespace SoundGen
