#include "soundgen/Level2Music.h"

#include <cmath>

namespace SoundGen
{

namespace
{
constexpr double Pi = 3.14159265358979323846;
constexpr int Rate = 44100;

double NoteHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

size_t SampleAt(double seconds)
{
    return size_t(seconds * Rate);
}

// A struck stone bell: two inharmonic partials that ring out slowly.
Pcm StoneBell(double frequency, double seconds)
{
    Pcm pcm = Silence(seconds);
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = double(i) / Rate;
        const double body = std::sin(2.0 * Pi * frequency * t) * std::exp(-t * 1.6);
        const double ring = 0.35 * std::sin(2.0 * Pi * frequency * 2.76 * t) * std::exp(-t * 3.5);
        const double attack = std::min(1.0, t * 200.0);
        pcm.samples[i] = float((body + ring) * attack);
    }
    return pcm;
}

// A low thump with a short tail: the cave's heartbeat.
Pcm Thump()
{
    Pcm pcm = Silence(0.5);
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = double(i) / Rate;
        const double f = 70.0 - 30.0 * std::min(1.0, t * 6.0);
        pcm.samples[i] = float(std::sin(2.0 * Pi * f * t) * std::exp(-t * 9.0));
    }
    return pcm;
}
} // namespace

Pcm Level2Music()
{
    constexpr double Seconds = 24.0;
    Pcm pcm = Silence(Seconds);
    // Drone: D and A, slowly breathing; whole cycles in the loop so the seam is silent.
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = double(i) / Rate;
        const double breath = 0.75 + 0.25 * std::sin(2.0 * Pi * t / Seconds * 2.0);
        const double d = std::sin(2.0 * Pi * NoteHz(38) * t) + 0.6 * std::sin(2.0 * Pi * NoteHz(45) * t);
        pcm.samples[i] = float(0.18 * breath * d);
    }
    // Bells on a slow D minor line, each echoed twice off the walls.
    const int line[] = {62, 65, 69, 67, 65, 64, 62, 57, 60, 62, 65, 64};
    const double beat = Seconds / 12.0;
    Random random(11);
    for (int n = 0; n < 12; ++n)
    {
        const Pcm bell = StoneBell(NoteHz(line[n]), 3.5);
        const double at = n * beat + 0.02 * random.Unit();
        MixInto(pcm, bell, SampleAt(at), 0.3f, true);
        MixInto(pcm, bell, SampleAt(at + 0.37), 0.12f, true);
        MixInto(pcm, bell, SampleAt(at + 0.74), 0.05f, true);
    }
    const Pcm thump = Thump();
    for (int n = 0; n < 24; ++n)
        MixInto(pcm, thump, SampleAt(n * 1.0), n % 2 == 0 ? 0.4f : 0.22f, true);
    LowPass(pcm, 3000.0);
    Normalize(pcm, 0.6f);
    return pcm;
}

} // namespace SoundGen
