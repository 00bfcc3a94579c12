/*
 * Makes and removes the Box2D bodies behind the sandbox's drawn shapes, and deletes a shape when
 * its key is pressed. The functions that need the physics world fetch it on the spot and do
 * without it when there is none. A caller gets a body from Create, gives it fixtures with
 * AddPolygon, and later hands its own pointer to Destroy or DeleteOnKey, which null it once the
 * body is gone.
 */
#include "game/sandbox/SketchedBody.h"

#include "engine/core/KeyCodes.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicComp.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "engine/window/InputManager.h"
#include "game/sandbox/DrawableObjectDestroyedEvent.h"

namespace Game
{

using namespace Engine;

b2Body* SketchedBody::Create(PhysicComp& owner, b2BodyType type, Vec2 position, float angle)
{
    World* world = PhysicsManager::WorldIfAny();
    if (!world)
        return nullptr;
    b2BodyDef def;
    def.type = type;
    def.position.Set(position.x, position.y);
    def.angle = angle;
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1.0f;
    b2Body* body = world->CreateBody(def, &owner);
    // A component without an object still gets its body, just with no object linked to it.
    if (body && owner.owner)
        PhysicsLink::SetBodyObject(body, owner.owner);
    return body;
}

b2Fixture* SketchedBody::AddPolygon(b2Body* body, const b2PolygonShape& shape, float density)
{
    World* world = PhysicsManager::WorldIfAny();
    if (!world || !body)
        return nullptr;
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = Friction;
    def.density = density;
    def.restitution = 0.0f;
    return world->CreateFixture(body, def);
}

void SketchedBody::Destroy(b2Body*& body)
{
    // Without a world there is nothing to call, yet the pointer is cleared all the same, so the
    // caller does not keep a stale one.
    if (World* world = PhysicsManager::WorldIfAny())
        world->DestroyBody(body);
    body = nullptr;
}

void SketchedBody::DestroyOwner(Component& component)
{
    if (component.owner)
        component.owner->Destroy();
    else
        component.Destroy();
}

Vec2 SketchedBody::Mouse()
{
    return Camera::CursorWorldPoint();
}

bool SketchedBody::Pressed(char letter)
{
    return InputManager::Instance()->IsTriggered(Key::Letter(letter));
}

bool SketchedBody::DeleteOnKey(Component& component, b2Body*& body)
{
    if (!body || !Pressed('E'))
        return false;
    // The event carries the body pointer, so it has to go out before Destroy nulls it.
    EventHandler::Instance()->Broadcast(DrawableObjectDestroyedEvent(body));
    // Gone at once rather than with the object at the next frame start, so that nothing is left
    // to collide with, or to be joined to, in the meantime.
    Destroy(body);
    DestroyOwner(component);
    return true;
}

} // namespace Game
