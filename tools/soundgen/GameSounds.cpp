#include "soundgen/GameSounds.h"
#include "soundgen/Level2Music.h"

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

// A sine sweeping exponentially from f0 to f1 with an exponential decay; `buzz` adds a third
// harmonic for a rounder, game-like timbre.
Pcm Chirp(double f0, double f1, double seconds, double decay, double buzz)
{
    Pcm pcm = Silence(seconds);
    double phase = 0.0;
    const size_t n = pcm.samples.size();
    for (size_t i = 0; i < n; ++i)
    {
        const double t = double(i) / Rate;
        const double f = f0 * std::pow(f1 / f0, t / seconds);
        phase += TwoPi * f / Rate;
        const double env = std::exp(-t * decay) * std::min(1.0, t / 0.005);
        pcm.samples[i] = float(env * (std::sin(phase) + buzz * std::sin(3.0 * phase)));
    }
    return pcm;
}

// Noise through a low-pass whose cutoff moves from c0 to c1, shaped by attack and decay.
Pcm Noise(double seconds, uint32_t seed, double c0, double c1, double attack, double decay)
{
    Pcm pcm = Silence(seconds);
    Random random(seed);
    float y = 0.0f;
    const size_t n = pcm.samples.size();
    for (size_t i = 0; i < n; ++i)
    {
        const double t = double(i) / Rate;
        const double cutoff = c0 + (c1 - c0) * (t / seconds);
        const float alpha = float(1.0 - std::exp(-TwoPi * cutoff / Rate));
        y += alpha * (random.Signed() - y);
        const double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t * decay);
        pcm.samples[i] = float(env) * y;
    }
    return pcm;
}

// A struck bell: inharmonic partials, the higher ones dying sooner.
Pcm Bell(double frequency, double seconds)
{
    Pcm pcm = Silence(seconds);
    const double partials[][3] = {{1.0, 1.0, 2.5}, {2.76, 0.45, 4.0}, {5.4, 0.25, 7.0}, {8.93, 0.12, 10.0}};
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = double(i) / Rate;
        double s = 0.0;
        for (const auto& p : partials)
            s += p[1] * std::exp(-t * p[2]) * std::sin(TwoPi * frequency * p[0] * t);
        pcm.samples[i] = float(s * std::min(1.0, t / 0.002));
    }
    return pcm;
}

// A soft plucked note: fundamental and octave, quick attack, long decay.
Pcm Pluck(double frequency, double seconds)
{
    Pcm pcm = Silence(seconds);
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = double(i) / Rate;
        const double env = std::min(1.0, t / 0.01) * std::exp(-t * 2.2);
        pcm.samples[i] =
            float(env * (std::sin(TwoPi * frequency * t) + 0.3 * std::sin(TwoPi * 2.0 * frequency * t)));
    }
    return pcm;
}

double Midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Makes a noise bed loop seamlessly: the extra tail is cross-faded into the head, then cut off.
void CloseLoop(Pcm& pcm, size_t length)
{
    const size_t overlap = pcm.samples.size() - length;
    for (size_t i = 0; i < overlap; ++i)
    {
        const float w = float(i) / float(overlap);
        pcm.samples[i] = pcm.samples[i] * w + pcm.samples[length + i] * (1.0f - w);
    }
    pcm.samples.resize(length);
}

Pcm Jump()
{
    Pcm pcm = Chirp(280.0, 640.0, 0.2, 14.0, 0.25);
    Fade(pcm, 0.0, 0.02);
    Normalize(pcm, 0.8f);
    return pcm;
}

Pcm Land()
{
    Pcm pcm = Chirp(120.0, 45.0, 0.18, 22.0, 0.0);
    MixInto(pcm, Noise(0.18, 11, 900.0, 200.0, 0.001, 30.0), 0, 0.8f, false);
    Fade(pcm, 0.0, 0.02);
    Normalize(pcm, 0.85f);
    return pcm;
}

// A falling, wobbling whistle with a soft puff under it: the character bursts into feathers.
Pcm Die()
{
    Pcm pcm = Chirp(720.0, 160.0, 0.6, 4.5, 0.3);
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] *= float(0.75 + 0.25 * std::sin(TwoPi * 11.0 * double(i) / Rate));
    MixInto(pcm, Noise(0.45, 41, 1800.0, 400.0, 0.01, 8.0), At(0.05), 0.5f, false);
    Fade(pcm, 0.0, 0.08);
    Normalize(pcm, 0.75f);
    return pcm;
}

Pcm StrokeDraw()
{
    Pcm pcm = Noise(0.35, 23, 2500.0, 3500.0, 0.04, 6.0);
    Fade(pcm, 0.0, 0.05);
    Normalize(pcm, 0.5f);
    return pcm;
}

Pcm Erase()
{
    Pcm pcm = Chirp(1200.0, 300.0, 0.28, 9.0, 0.0);
    MixInto(pcm, Noise(0.28, 31, 4000.0, 800.0, 0.005, 10.0), 0, 0.6f, false);
    Fade(pcm, 0.0, 0.03);
    Normalize(pcm, 0.7f);
    return pcm;
}

Pcm Checkpoint()
{
    Pcm pcm = Silence(1.6);
    MixInto(pcm, Bell(Midi(88), 1.6), 0, 0.6f, false);
    MixInto(pcm, Bell(Midi(95), 1.4), At(0.16), 0.5f, false);
    Fade(pcm, 0.0, 0.1);
    Normalize(pcm, 0.8f);
    return pcm;
}

Pcm TorchIgnite()
{
    Pcm pcm = Noise(0.9, 41, 300.0, 3000.0, 0.12, 3.5);
    Random random(43);
    for (int i = 0; i < 9; ++i)
        MixInto(pcm, Noise(0.012, 44 + i, 6000.0, 6000.0, 0.0005, 250.0), At(0.1 + 0.7 * random.Unit()),
                0.6f + 0.4f * random.Unit(), false);
    Fade(pcm, 0.0, 0.08);
    Normalize(pcm, 0.8f);
    return pcm;
}

Pcm TorchCrackle()
{
    const size_t length = At(2.0);
    Pcm pcm = Noise(2.25, 51, 350.0, 350.0, 0.0, 0.0);
    CloseLoop(pcm, length);
    for (float& s : pcm.samples)
        s *= 0.35f;
    Random random(53);
    for (int i = 0; i < 28; ++i)
        MixInto(pcm, Noise(0.004 + 0.012 * random.Unit(), 60 + i, 5000.0, 5000.0, 0.0005, 300.0),
                size_t(random.Unit() * length), 0.3f + 0.7f * random.Unit(), true);
    Normalize(pcm, 0.7f);
    return pcm;
}

Pcm MenuClick()
{
    Pcm pcm = Chirp(2200.0, 1800.0, 0.05, 90.0, 0.0);
    Fade(pcm, 0.0, 0.005);
    Normalize(pcm, 0.7f);
    return pcm;
}

Pcm MusicLoop()
{
    return Music(16.0, 7);
}

// The hover over a menu button: a quiet high pluck, shorter and softer than the click.
Pcm MenuHover()
{
    Pcm pcm = Pluck(Midi(81), 0.12);
    Fade(pcm, 0.0, 0.04);
    Normalize(pcm, 0.35f);
    return pcm;
}

// The title menu's own loop: the calm arpeggios at another seed, long enough not to tire.
Pcm MenuMusic()
{
    return Music(24.0, 11);
}

} // namespace

Pcm Music(double seconds, uint32_t seed)
{
    Pcm pcm = Silence(seconds);
    const size_t length = pcm.samples.size();
    if (length == 0)
        return pcm;
    // A minor, F, C, G: two bars of eighth notes each, over a pad of root and fifth.
    const int roots[] = {57, 53, 60, 55};
    const int shape[][4] = {{0, 3, 7, 12}, {0, 4, 7, 12}, {0, 4, 7, 12}, {0, 4, 7, 12}};
    const double eighth = 0.5;
    Random random(seed);
    const size_t steps = size_t(seconds / eighth);
    for (size_t step = 0; step < steps; ++step)
    {
        const size_t chord = (step / 8) % 4;
        const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
        const int note = roots[chord] + 12 + shape[chord][pattern[step % 8]];
        MixInto(pcm, Pluck(Midi(note), 2.5), At(double(step) * eighth), 0.22f + 0.05f * random.Unit(), true);
        if (step % 8 == 0)
        {
            Pcm pad = Tone(Midi(roots[chord] - 12), 4.5, 0.5);
            MixInto(pad, Tone(Midi(roots[chord] - 5), 4.5, 0.3), 0, 1.0f, false);
            Fade(pad, 1.0, 1.5);
            MixInto(pcm, pad, At(double(step) * eighth), 0.35f, true);
        }
    }
    Normalize(pcm, 0.7f);
    return pcm;
}

const std::vector<SoundRecipe>& GameSounds()
{
    static const std::vector<SoundRecipe> sounds = []
    {
        std::vector<SoundRecipe> list = {
            {"jump.mp3", Jump},
            {"land.mp3", Land},
            {"stroke_draw.mp3", StrokeDraw},
            {"erase.mp3", Erase},
            {"checkpoint.mp3", Checkpoint},
            {"die.mp3", Die},
            {"torch_ignite.mp3", TorchIgnite},
            {"torch_crackle.mp3", TorchCrackle},
            {"menu_click.mp3", MenuClick},
            {"menu_hover.mp3", MenuHover},
            {"music_menu.mp3", MenuMusic},
            {"music_calm.mp3", MusicLoop},
            {"Level2_music.mp3", Level2Music},
        };
        AddLevel1Sounds(list);
        return list;
    }();
    return sounds;
}

} // namespace SoundGen
