/*
 * Judges a collision by the contact's two fixtures, or by the event's own pair when there is no
 * contact.
 */
#include "engine/physics/CollisionEvent.h"

#include <box2d/box2d.h>

namespace Engine
{

bool CollisionEvent::BothSensors() const
{
    const b2Fixture* a = contact ? contact->GetFixtureA() : ownFixture;
    const b2Fixture* b = contact ? contact->GetFixtureB() : otherFixture;
    return a && b && a->IsSensor() && b->IsSensor();
}

} // namespace Engine
