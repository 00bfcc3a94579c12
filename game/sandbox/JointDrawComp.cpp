/*
 * Keeps a small sensor body under the mouse and reads its contacts to decide what a new pin holds.
 * While the tool is active, Update makes sure the cursor exists, moves it, then handles the mode
 * and place keys; PlaceJoint asks TouchedBody for the first body and makes an anchor when there is
 * none. Box2D refreshes contacts during its step, so the answer reflects the last step and not the
 * move made in the same frame.
 */
#include "game/sandbox/JointDrawComp.h"

#include "engine/core/Console.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "game/sandbox/PhysicBoxComp.h"
#include "game/sandbox/PhysicJointComp.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchTool.h"
#include "game/sandbox/SketchedBody.h"

#include <box2d/box2d.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::JointDrawComp, Engine::LogicManager);

using Engine::InputManager;
using Engine::Vec2;

JointDrawComp::~JointDrawComp()
{
    DestroyCursor();
}

// Clearing the pointer matters because both Shutdown and the destructor come here: the second call
// must not pass on a body that is already destroyed. Without a world only the pointer is dropped.
void JointDrawComp::DestroyCursor()
{
    if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
        world->DestroyBody(cursorBody);
    cursorBody = nullptr;
}

void JointDrawComp::Initialize()
{
    Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    // Update also calls this to replace a cursor the world no longer has, so a cursor that still
    // exists is kept and no second one is made.
    if (!world || (cursorBody && world->HasBody(cursorBody)))
        return;
    const Vec2 mouse = SketchedBody::Mouse();
    b2BodyDef def;
    // Box2D makes contacts only where at least one body is dynamic, so this kinematic cursor finds
    // dynamic bodies; over a static one the tool behaves as over empty space.
    def.type = b2_kinematicBody;
    def.position.Set(mouse.x, mouse.y);
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    cursorBody = world->CreateBody(def, nullptr);
    if (!cursorBody)
        return;
    b2PolygonShape box;
    box.SetAsBox(CursorHalfExtent, CursorHalfExtent);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.2f;
    // A sensor reports touching without pushing the bodies it passes over.
    fixture.isSensor = true;
    world->CreateFixture(cursorBody, fixture);
}

void JointDrawComp::Shutdown()
{
    DestroyCursor();
}

b2Body* JointDrawComp::TouchedBody() const
{
    const Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (!cursorBody || !world || !world->GetB2World())
        return nullptr;
    // The list covers the whole world and the cursor may be on either side of a contact. With
    // several bodies under the cursor, the first in list order wins.
    for (b2Contact* c = world->GetB2World()->GetContactList(); c; c = c->GetNext())
    {
        if (!c->IsTouching())
            continue;
        b2Body* a = c->GetFixtureA()->GetBody();
        b2Body* b = c->GetFixtureB()->GetBody();
        if (a == cursorBody && b != cursorBody)
            return b;
        if (b == cursorBody && a != cursorBody)
            return a;
    }
    return nullptr;
}

void JointDrawComp::PlaceJoint(Vec2 mouse)
{
    if (!SketchOutline::IsFinite(mouse))
        return;
    b2Body* bodyA = TouchedBody();
    if (!bodyA)
    {
        // Over empty space the pin holds on to an invisible static box of its own.
        auto* anchor = SketchTool::NewPiece<PhysicBoxComp>();
        if (!anchor)
            return;
        Engine::GameObject* anchorObject = anchor->owner;
        anchor->visible = false;
        if (!anchor->Build(mouse, {AnchorSide, AnchorSide}, 0.0f, b2_staticBody))
            return;
        anchorObject->Initialize();
        SketchTool::AddToRoot(*this, anchorObject);
        bodyA = anchor->body;
    }
    auto* joint = SketchTool::NewPiece<PhysicJointComp>();
    if (!joint)
        return;
    Engine::GameObject* object = joint->owner;
    const b2Vec2 p = bodyA->GetPosition();
    joint->freeRotation = freeRotation;
    joint->bodyA = bodyA;
    // The offset is taken along the world axes, not turned by the body's angle, which is stored
    // next to it. A body at (2, 1) and a mouse at (2.5, 1.25) give (0.5, 0.25) at any angle.
    joint->localAnchor = {mouse.x - p.x, mouse.y - p.y};
    joint->referenceAngle = bodyA->GetAngle();
    joint->bodyB = nullptr;
    joint->worldAnchor = mouse;
    object->Initialize();
    SketchTool::AddToRoot(*this, object);
}

void JointDrawComp::Update()
{
    if (SketchTool::Key('H') == InputManager::Triggered)
        active = !active;
    if (!active)
        return;
    Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (!world)
        return;
    if (!cursorBody || !world->HasBody(cursorBody))
        Initialize();
    const Vec2 mouse = SketchedBody::Mouse();
    if (cursorBody)
        world->SetBodyTransform(cursorBody, mouse, 0.0f);
    if (SketchTool::Key('G') == InputManager::Triggered)
        freeRotation = !freeRotation;
    // Drawn after G is handled, so the colour shows the new mode at once: yellow for free
    // rotation, black for pinned.
    SketchOutline::Body(cursorBody, freeRotation ? Engine::Color{1, 1, 0, 1} : Engine::Color{0, 0, 0, 1});
    if (SketchTool::Key('J') == InputManager::Triggered)
        PlaceJoint(mouse);
}

} // namespace Game
