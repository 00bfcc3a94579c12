/*
 * Finds the component behind a fixture by trying the tagged collider pointer first, then the
 * untagged one; an empty link gives null.
 */
#include "engine/physics/PhysicsLink.h"

#include "engine/physics/Collider.h"

namespace Engine
{

Component* PhysicsLink::FixtureComponent(const b2Fixture* fixture)
{
    if (Collider* collider = FixtureCollider(fixture))
        return collider;
    return Untag<Component>(Fixture(fixture), false);
}

} // namespace Engine
