/*
 * Takes a pickup through four steps: floating, flying to the player, holding above it, and rising
 * while it fades. Update runs Float until the collision event clears `floating`, and Collect from
 * then on. Collect moves on through `flying` and `holding`, and the steps share one `timer`, set
 * back to zero at each change. The body is what gets moved, through MoveTo, while `basePosition`
 * is the rest point of the bobbing and later the start of the flight. The deletion event nulls the
 * raw pointers, so each step checks them before use.
 */
#include "game/drawing/PickableCursor.h"

#include "engine/events/EventHandler.h"
#include "engine/graphics/Sprite.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/SceneSearch.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PickableCursor, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::PickableCursor, Engine::Rigidbody);
ENGINE_REGISTER_DEPENDENCY(Game::PickableCursor, Engine::Sprite);

namespace
{
// Radians added per Update, not per second, so the bobbing speed follows the update rate: a full
// cycle takes about 251 updates.
constexpr float BobStep = 0.025f;
constexpr float AbovePlayer = 0.25f;
constexpr float RiseHeight = 0.25f;
} // namespace

PickableCursor::PickableCursor()
{
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    events->Register(this, &PickableCursor::OnCollisionStarted);
    events->Register(this, &PickableCursor::OnObjectDeleted);
}

PickableCursor::~PickableCursor()
{
    // The handlers were registered with a raw `this`; left in place, they would be called on a
    // dead object.
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

// The numbers are those of ReadKind and WriteKind; any kind other than 1 or 2 shows the rigid
// picture.
const char* PickableCursor::TextureOf(int brushKind)
{
    switch (brushKind)
    {
    case 1:
        return "./data/Textures/Cursor_chain.png";
    case 2:
        return "./data/Textures/Cursor_bouncy.png";
    default:
        return "./data/Textures/Cursor_rigid.png";
    }
}

void PickableCursor::Initialize()
{
    rigidbody = owner ? owner->GetComponent<Engine::Rigidbody>() : nullptr;
    sprite = owner ? owner->GetComponent<Engine::Sprite>() : nullptr;
    if (const auto* transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr)
        basePosition = {transform->local.translateX, transform->local.translateY};
    // The picture is chosen once from `kind`, which therefore has to be read or copied before this
    // runs.
    if (sprite)
        sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(TextureOf(kind));
    player = FindBelow(owner ? owner->GetRoot() : nullptr, "Player", true);
}

void PickableCursor::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    // Pointers are compared by address only; once nulled, `player` is not searched for again
    // outside Initialize.
    if (event.object == player)
        player = nullptr;
    else if (event.object == rigidbody)
        rigidbody = nullptr;
    else if (event.object == sprite)
        sprite = nullptr;
}

void PickableCursor::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    // Only the first touch collects: the flying pickup keeps touching the player as a sensor.
    if (!floating || !player || event.otherObject != player)
        return;
    // A player without a BrushManager gets no brush, but the pickup still leaves.
    if (auto* manager = player->GetComponent<BrushManager>())
        manager->AddBrush(kind);
    // While bobbing, the body is off the rest point by up to `amplitude`, so the flight's start is
    // taken from where the body is now to avoid a jump.
    if (rigidbody && rigidbody->body)
    {
        const b2Vec2 p = rigidbody->body->GetPosition();
        basePosition = {p.x, p.y};
    }
    floating = false;
    timer = 0.0f;
    // The pickup is given and on its way out: a checkpoint saved while it flies must not bring it
    // back floating where it happened to be.
    if (owner)
        owner->saveEnabled = false;
}

void PickableCursor::MoveTo(Engine::Vec2 position)
{
    Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (world && rigidbody && rigidbody->body)
        world->SetBodyTransform(rigidbody->body, position, 0.0f);
}

void PickableCursor::Float()
{
    b2Body* body = rigidbody ? rigidbody->body : nullptr;
    if (!body)
        return;
    // An awake body is still being moved by physics, so the rest point follows it and the bob
    // starts over. The bobbing below relies on MoveTo leaving the body asleep; otherwise the timer
    // would be reset on the next update.
    if (body->IsAwake())
    {
        basePosition = {body->GetPosition().x, body->GetPosition().y};
        timer = 0.0f;
        return;
    }
    timer += BobStep;
    // The offset is taken from the fixed rest height, not the current one, so it cannot add up.
    // With amplitude 0.125 the first step lifts the body by about 0.003.
    MoveTo({body->GetPosition().x, basePosition.y + amplitude * std::sin(timer)});
}

void PickableCursor::Collect()
{
    b2Body* body = rigidbody ? rigidbody->body : nullptr;
    if (body)
    {
        // The sensor flag of the first fixture doubles as the mark that this change is done, so it
        // happens on the first update after the touch and is skipped later.
        b2Fixture* first = body->GetFixtureList();
        if (first && !first->IsSensor())
        {
            if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
                world->SetBodyType(body, b2_staticBody);
            first->SetSensor(true);
            body->SetAwake(true);
        }
    }
    timer += static_cast<float>(Engine::FrameRateController::Instance()->stepTime);
    // Without a player the rest of the sequence plays at `basePosition`, so the object still
    // reaches its Destroy.
    Engine::Vec2 target = basePosition;
    if (const auto* transform = player ? player->GetComponent<Engine::TransformComp>() : nullptr)
        target = {transform->local.translateX, transform->local.translateY + AbovePlayer};
    if (!flying)
    {
        // The target is read anew on each update, so the flight bends towards a moving player.
        // With flyTime 0.15 and timer 0.06, f is 0.4; a flyTime of zero arrives at once without
        // dividing.
        const float f = flyTime > 0.0f ? std::min(1.0f, timer / flyTime) : 1.0f;
        MoveTo(basePosition + (target - basePosition) * f);
        if (timer >= flyTime)
        {
            // Set when the flight is over, not when it begins; `holding` likewise marks the end of
            // the hold.
            flying = true;
            timer = 0.0f;
        }
        return;
    }
    if (!holding)
    {
        MoveTo(target);
        if (timer >= phaseTime)
        {
            holding = true;
            timer = 0.0f;
        }
        return;
    }
    // Halfway, at timer 0.5 of phaseTime 1, g is 0.5: the pickup is 0.125 higher and its alpha is
    // 0.5.
    const float g = phaseTime > 0.0f ? std::min(1.0f, timer / phaseTime) : 1.0f;
    MoveTo(target + Engine::Vec2{0.0f, RiseHeight * g});
    if (sprite)
        sprite->Color = {1.0f, 1.0f, 1.0f, 1.0f - g};
    // By now g is 1, so the sprite is already fully transparent when the object goes.
    if (timer >= phaseTime && owner)
        owner->Destroy();
}

void PickableCursor::Update()
{
    if (floating)
        Float();
    else
        Collect();
}

void PickableCursor::Describe(Engine::PropertyVisitor& visitor)
{
    static const Engine::MemberProperty<PickableCursor> brushKind(
        &PickableCursor::ReadKind, &PickableCursor::WriteKind, &PickableCursor::CopyKind);
    // Three flags in the file, one kind held: the first true of Rigid, Bouncy, Chain names it.
    visitor.Custom("", *this, brushKind);
}

void PickableCursor::ReadKind(Engine::ISerializer& serializer, const char*)
{
    bool rigid = false;
    bool bouncy = false;
    bool chain = false;
    serializer.ReadBool("Rigid", &rigid);
    serializer.ReadBool("Bouncy", &bouncy);
    serializer.ReadBool("Chain", &chain);
    // With all three flags false the kind stays as it was, 0 on a fresh component.
    if (rigid)
        kind = 0;
    else if (bouncy)
        kind = 2;
    else if (chain)
        kind = 1;
}

void PickableCursor::WriteKind(Engine::ISerializer& serializer, const char*)
{
    // A kind outside 0 to 2 writes three false flags, which ReadKind takes as no choice.
    const bool rigid = kind == 0;
    const bool bouncy = kind == 2;
    const bool chain = kind == 1;
    serializer.WriteBool("Rigid", &rigid);
    serializer.WriteBool("Bouncy", &bouncy);
    serializer.WriteBool("Chain", &chain);
}

void PickableCursor::CopyKind(const PickableCursor& from)
{
    kind = from.kind;
}

} // namespace Game
