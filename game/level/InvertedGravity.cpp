/*
 * Reverses gravity for dynamic bodies while they overlap the owner's sensor, and turns the player
 * over as well. The collision handlers keep one record per body with a count of its touching
 * fixtures; the first touch reverses gravity and the last one to end restores it. For the player
 * they also queue a shape flip, which the world calls back for through AtContactUpdate. Update
 * removes finished records and renews the reversed gravity of the others.
 */
#include "game/level/InvertedGravity.h"

#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/BodyDestroyedEvent.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::InvertedGravity, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::InvertedGravity, Engine::ColliderBox);

namespace
{
constexpr float TiltedAngle = 0.7853982f;
constexpr int BoxVertices = 4;

// Centroid and vertices must move together; the edge normals stay valid because the box is only
// shifted, not turned.
void ShiftY(b2PolygonShape& polygon, float d)
{
    polygon.m_centroid.y += d;
    for (int i = 0; i < BoxVertices; ++i)
        polygon.m_vertices[i].y += d;
}

void SetAngleKeepingPosition(b2Body* body, float angle)
{
    // Whatever its setting was before, the body ends with its rotation locked; without a world its
    // angle stays as it was.
    body->SetFixedRotation(false);
    if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
        world->SetBodyTransform(body, {body->GetPosition().x, body->GetPosition().y}, angle);
    body->SetFixedRotation(true);
}
} // namespace

void InvertedGravity::FlipShapes(b2Body* body, float transformX, float transformY)
{
    if (!body)
        return;
    float mainY = 0.0f;
    b2PolygonShape* main = nullptr;
    // The order of the fixture list matters: sensors and circles that come before the solid box
    // find `main` still null, so such a sensor is mirrored about the body's origin and such a
    // circle is not moved.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    {
        b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_polygon)
        {
            auto* polygon = static_cast<b2PolygonShape*>(shape);
            if (polygon->m_count != BoxVertices)
                continue;
            if (!f->IsSensor())
            {
                main = polygon;
                mainY = polygon->m_centroid.y;
                // Mirrors the box's centre about the transform's height: with the body at 10, the
                // centroid at 0.2 and the transform at 10.5, the shift is 2 * (10.5 - 10.2) = 0.6,
                // which takes the centre from 10.2 to 10.8.
                ShiftY(*polygon, 2.0f * (transformY - (body->GetPosition().y + polygon->m_centroid.y)));
                polygon->m_centroid.x += 2.0f * (transformX - body->GetPosition().x);
            }
            else if (main)
                ShiftY(*polygon, 2.0f * (main->m_centroid.y - polygon->m_centroid.y) + 2.0f * mainY);
            else
                ShiftY(*polygon, -2.0f * polygon->m_centroid.y);
        }
        else if (shape->GetType() == b2Shape::e_circle && main)
        {
            auto* circle = static_cast<b2CircleShape*>(shape);
            // Moves the circle 1.35 times its distance to the box's new centroid, so it ends on
            // the other side: from 0 with the centroid at 1 it goes to 1.35.
            circle->m_p += 1.35f * (main->m_centroid - circle->m_p);
        }
    }
    // Box2D skips a contact when neither body is awake, so a sleeping body would not meet the
    // world with its new shapes.
    body->SetAwake(true);
}

InvertedGravity::~InvertedGravity()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
    ForgetFlips();
}

void InvertedGravity::ForgetFlips()
{
    if (flips.empty())
        return;
    flips.clear();
    // The world still holds this object as a handler for the waiting flips and must drop it before
    // it is destroyed.
    if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
        world->ForgetAtContactUpdate(this);
}

void InvertedGravity::AtContactUpdate()
{
    if (flips.empty())
        return;
    // Each request to the world serves one flip, so one is taken per call; it is copied because
    // the erase ends the life of the front element.
    const Flip flip = flips.front();
    flips.erase(flips.begin());
    FlipShapes(flip.body, flip.transformX, flip.transformY);
}

void InvertedGravity::Initialize()
{
    Engine::GameObject* parent = owner ? owner->owner : nullptr;
    Engine::GameObject* playerObject = parent ? parent->FindChild("Player") : nullptr;
    playerBody = playerObject ? playerObject->GetComponent<Engine::Rigidbody>() : nullptr;
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    events->UnregisterAll(this);
    events->Register(this, &InvertedGravity::OnCollisionStarted);
    events->Register(this, &InvertedGravity::OnCollisionEnded);
    events->Register(this, &InvertedGravity::OnBodyDestroyed);
    events->Register(this, &InvertedGravity::OnObjectDeleted);
}

void InvertedGravity::Shutdown()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
    ForgetFlips();
}

PlayerController* InvertedGravity::Player() const
{
    // Looked up on each call, so only `playerBody` has to be cleared when something is deleted.
    return playerBody && playerBody->owner ? playerBody->owner->GetComponent<PlayerController>() : nullptr;
}

void InvertedGravity::SetPlayerUpright(bool upright, b2Contact* contact)
{
    // Callers have matched this body with the contact's body, so neither it nor `playerBody` is
    // null here.
    b2Body* body = playerBody->body;
    Engine::TransformComp* transform = playerBody->owner->GetComponent<Engine::TransformComp>();
    // Taking the absolute value first makes a repeat harmless: a scale of 2 becomes -2 and stays
    // -2.
    if (transform)
        transform->local.scaleY =
            upright ? std::fabs(transform->local.scaleY) : -std::fabs(transform->local.scaleY);
    // A body at exactly 0 is left alone; one that is already turned gets the tilted angle on entry
    // and 0 on leaving.
    if (body->GetAngle() != 0.0f)
        SetAngleKeepingPosition(body, upright ? 0.0f : TiltedAngle);
    PlayerController* controller = Player();
    // Shape flips are relative moves, so asking again for the state the controller already has
    // would shift the shapes a second time.
    if (!controller || controller->GravityInverted() == !upright)
        return;
    const Engine::Transform2D at = transform ? transform->GetWorldTransform() : Engine::Transform2D{};
    controller->FlipGravity(!upright);
    // The transform's position is stored now, because the flip may be made later.
    flips.push_back({body, at.translateX, at.translateY});
    if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
        world->AtContactUpdate(contact, this);
    else
        AtContactUpdate();
}

void InvertedGravity::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    if (!event.ownFixture || !event.otherFixture || !event.ownFixture->IsSensor())
        return;
    b2Body* body = event.otherFixture->GetBody();
    if (body->GetType() != b2_dynamicBody)
        return;
    const auto found =
        std::find_if(inside.begin(), inside.end(), [&](const Inside& r) { return r.body == body; });
    if (found != inside.end())
    {
        int count = 0;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            ++count;
        // The count never goes above the body's number of fixtures: with two fixtures it goes 1, 2
        // and stays at 2.
        if (found->fixtures > 0 && found->fixtures < count)
            ++found->fixtures;
        return;
    }
    body->SetGravityScale(-1.0f);
    if (playerBody && playerBody->body == body)
        SetPlayerUpright(false, event.contact);
    inside.push_back({event.otherObject, body, 1});
}

void InvertedGravity::OnCollisionEnded(const Engine::CollisionEndedEvent& event)
{
    if (!event.ownFixture || !event.otherFixture || !event.ownFixture->IsSensor() || inside.empty())
        return;
    b2Body* body = event.otherFixture->GetBody();
    if (body->GetType() != b2_dynamicBody)
        return;
    const auto found =
        std::find_if(inside.begin(), inside.end(), [&](const Inside& r) { return r.body == body; });
    if (found == inside.end())
        return;
    // While other fixtures still touch, gravity stays reversed: 2 to 1 returns here, 1 to 0 goes
    // on. The record itself is left for Update to erase.
    if (--found->fixtures > 0)
        return;
    body->SetGravityScale(1.0f);
    if (playerBody && playerBody->body == body)
        SetPlayerUpright(true, event.contact);
}

void InvertedGravity::OnBodyDestroyed(const Engine::BodyDestroyedEvent& event)
{
    for (Inside& r : inside)
        if (r.body == event.body)
        {
            // The record is only emptied here; Update sees the null body and erases it.
            r.body = nullptr;
            r.fixtures = 0;
        }
}

void InvertedGravity::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (playerBody && event.object == playerBody)
        playerBody = nullptr;
}

void InvertedGravity::Update()
{
    if (auto* box = owner ? owner->GetComponent<Engine::ColliderBox>() : nullptr)
        box->DrawFixtures();
    for (auto it = inside.begin(); it != inside.end(); ++it)
    {
        if (!it->body || it->fixtures <= 0 || !it->object || it->object->components.empty())
        {
            // The erase invalidates the iterator, so the loop stops: at most one record goes per
            // update, and those behind it wait for the next one.
            inside.erase(it);
            break;
        }
        it->body->SetGravityScale(-1.0f);
    }
}

} // namespace Game
