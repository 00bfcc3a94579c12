#include "engine/core/RandomGenerator.h"

namespace Engine
{

float RandomGenerator::RandomUnit()
{
    // A 15-bit linear congruential step (the classic portable rand): the same sequence on every
    // platform and library, with 32767 as the largest value so that 1 is reachable.
    state = state * 1103515245u + 12345u;
    const unsigned value = (state / 65536u) % 32768u;
    return static_cast<float>(value) / 32767.0f;
}

void RandomGenerator::Seed(unsigned seed)
{
    state = seed;
}

} // namespace Engine
