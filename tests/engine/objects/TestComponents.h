#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/CreatorTable.h"

#include <string>
#include <vector>

namespace Testing
{

/// A plain component that records what happens to it and round-trips one value.
class Probe : public Engine::Component
{
    ENGINE_TYPE(Testing::Probe, Engine::Component)
  public:
    void Initialize() override { ++initialized; }
    void Shutdown() override { ++shutdowns; }
    void Deserialize(Engine::ISerializer& s) override;
    void Serialize(Engine::ISerializer& s) override;
    int initialized = 0;
    int shutdowns = 0;
    float value = 0.0f;
};

/// Requires a TransformComp, like most components.
class NeedsTransform : public Probe
{
    ENGINE_TYPE(Testing::NeedsTransform, Testing::Probe)
};

/// Derives from a type that has an entry but has none of its own.
class DerivedWithoutEntry : public NeedsTransform
{
    ENGINE_TYPE(Testing::DerivedWithoutEntry, Testing::NeedsTransform)
};

/// Requires both a Probe and a NeedsTransform.
class NeedsTwo : public Probe
{
    ENGINE_TYPE(Testing::NeedsTwo, Testing::Probe)
};

/// Registers the creators of the probe types with the factory.
void RegisterProbeCreators();

} // namespace Testing
