/*
 * Supplies the probe components with their dependencies, their one serialised value and the
 * creators that let the factory build them by type name.
 */
#include "TestComponents.h"

#include "engine/objects/DependencySystem.h"
#include "engine/objects/Factory.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"

namespace Testing
{

ENGINE_REGISTER_DEPENDENCY(Testing::NeedsTransform, Engine::TransformComp);
ENGINE_REGISTER_DEPENDENCY(Testing::NeedsTwo, Testing::Probe);
// Satisfying NeedsTwo takes a transform as well, by way of the entry for NeedsTransform.
ENGINE_REGISTER_DEPENDENCY(Testing::NeedsTwo, Testing::NeedsTransform);

void Probe::Deserialize(Engine::ISerializer& s)
{
    // The key has to match the one in Serialize, or a saved value would not be found again.
    s.ReadFloat("Value", &value);
}

void Probe::Serialize(Engine::ISerializer& s)
{
    s.WriteFloat("Value", &value);
}

void RegisterProbeCreators()
{
    auto* factory = Engine::Factory::Instance();
    factory->RegisterCreator<Probe>();
    factory->RegisterCreator<NeedsTransform>();
    factory->RegisterCreator<DerivedWithoutEntry>();
    factory->RegisterCreator<NeedsTwo>();
}

} // namespace Testing
