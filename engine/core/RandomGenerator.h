#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

namespace Engine
{

/// The shared source of uniform random numbers. It is never seeded, so every run (and every test)
/// draws the same sequence; callers draw their values in a fixed order to keep runs reproducible.
class RandomGenerator : public ISystem, public ISingleton<RandomGenerator>
{
    ENGINE_TYPE(Engine::RandomGenerator, ISystem)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    std::string GetName() const override { return "RandomGenerator"; }

    /// A value in [0, 1]; exactly 1 is reachable.
    float RandomUnit();
    float Range(float min, float max) { return min + (max - min) * RandomUnit(); }
    /// Uniform in [-magnitude, magnitude].
    float Symmetric(float magnitude) { return magnitude * 2.0f * RandomUnit() - magnitude; }
    /// Restarts the sequence (tests and replays).
    void Seed(unsigned seed);

  private:
    unsigned state = 1;
};

} // namespace Engine
