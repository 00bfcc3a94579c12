#pragma once
#include "engine/graphics/ISpawnType.h"

namespace Engine
{

/// Particles appear exactly at the emitter.
class PointSpawn final : public ISpawnType
{
  public:
    void Spawn(Vec2&) override {}
    void Describe(PropertyVisitor&) override {}
    std::string GetName() const override { return "PointSpawner"; }
};

} // namespace Engine
