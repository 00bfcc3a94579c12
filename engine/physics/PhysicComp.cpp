/*
 * Ties membership in the physics manager's list to the component's lifetime, through constructor
 * and destructor.
 */
#include "engine/physics/PhysicComp.h"

#include "engine/physics/PhysicsManager.h"

namespace Engine
{

PhysicComp::PhysicComp()
{
    PhysicsManager::Instance()->AddPhysicComp(this);
}

PhysicComp::~PhysicComp()
{
    PhysicsManager::Instance()->RemovePhysicComp(this);
}

} // namespace Engine
