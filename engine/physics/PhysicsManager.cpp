#include "engine/physics/PhysicsManager.h"

#include "engine/objects/Factory.h"

namespace Engine
{

void PhysicsManager::Initialize()
{
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
}

void PhysicsManager::Shutdown()
{
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
}

} // namespace Engine
