#pragma once
#include "engine/graphics/ISpawnType.h"

namespace Engine
{

/// Particles appear within "CircleRadius" (world units) of the emitter. The angle is the square of
/// a uniform turn, so the directions bunch towards the start of the circle.
class CircleSpawn final : public ISpawnType
{
  public:
    void Spawn(Vec2& position) override;
    /// A negative radius is taken by its magnitude.
    void Describe(PropertyVisitor& visitor) override;
    std::string GetName() const override { return "CircleSpawn"; }

    float radius = 0.5f;
};

} // namespace Engine
