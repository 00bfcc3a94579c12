#pragma once
#include "engine/graphics/ISpawnType.h"

namespace Engine
{

/// Particles appear anywhere in a rectangle of "RectangleSize" (world units) centred on the emitter.
class RectangleSpawn final : public ISpawnType
{
  public:
    void Spawn(Vec2& position) override;
    /// A negative size is taken by its magnitude.
    void Describe(PropertyVisitor& visitor) override;
    std::string GetName() const override { return "RectangleSpawn"; }

    Vec2 size{1.0f, 1.0f};
};

} // namespace Engine
