#pragma once
#include "soundgen/Synth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SoundGen
{

/// One committed sound: its file name under ./data/Sounds/ and how to make it.
struct SoundRecipe
{
    std::string fileName;
    Pcm (*make)();
};

/// The game's sound set, in the order the generator writes it.
const std::vector<SoundRecipe>& GameSounds();

/// The night level's hazard, stroke, pick-up and music sounds, appended to the game's set.
void AddLevel1Sounds(std::vector<SoundRecipe>& sounds);

/// Calm arpeggios over a slow pad, `seconds` long, joining seamlessly when looped: the menu music,
/// and at three minutes the long file the benchmarks decode.
Pcm Music(double seconds, uint32_t seed);

} // namespace SoundGen
