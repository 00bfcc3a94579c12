/*
 * Reads a live body's state back through its getters into a fresh b2BodyDef, so a body created
 * from it starts with the same pose and motion. Fields not set here, such as user data, keep
 * Box2D's defaults.
 */
#include "engine/physics/BodyCopy.h"

namespace Engine
{

b2BodyDef BodyCopy::DefinitionOf(const b2Body& body)
{
    b2BodyDef def;
    def.type = body.GetType();
    def.position = body.GetPosition();
    def.angle = body.GetAngle();
    def.linearVelocity = body.GetLinearVelocity();
    def.angularVelocity = body.GetAngularVelocity();
    def.linearDamping = body.GetLinearDamping();
    def.angularDamping = body.GetAngularDamping();
    def.allowSleep = body.IsSleepingAllowed();
    def.awake = body.IsAwake();
    def.fixedRotation = body.IsFixedRotation();
    def.bullet = body.IsBullet();
    def.enabled = body.IsEnabled();
    def.gravityScale = body.GetGravityScale();
    return def;
}

} // namespace Engine
