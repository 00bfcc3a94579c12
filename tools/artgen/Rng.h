#pragma once

#include <cstdint>

namespace Artgen
{

// SplitMix64: a tiny generator whose sequence depends only on its seed, so every image is reproducible.
class Rng
{
  public:
    explicit constexpr Rng(std::uint64_t seed) : state(seed) {}

    constexpr std::uint64_t Next()
    {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1), built from the top 53 bits so the value is exact in a double.
    constexpr double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    constexpr double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

  private:
    std::uint64_t state;
};

} // namespace Artgen
