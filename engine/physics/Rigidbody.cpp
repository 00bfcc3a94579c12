/*
 * Ties a Box2D body to a game object through loading, cloning, stepping and deletion. Deserialize
 * makes the body from the values read, CloneComponent makes one from the original's body, and
 * Initialize makes a dynamic one only if neither did, then links it to the owner. After that
 * PostStep carries poses from body to transform, while OnSetTransform carries them the other way.
 * The body pointer may be null at any stage, and listed records whether the manager's queries can
 * see the component.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SetTransformEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/BodyCopy.h"
#include "engine/physics/IDebugDraw.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/RigidbodyDestroyedEvent.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"
#include "engine/serialization/ISerializer.h"

#include "engine/serialization/CheckedKind.h"
#include <box2d/box2d.h>

#include <cmath>

namespace Engine
{

namespace
{
/// A density Box2D can take: positive, finite, at most ShapeCheck::MaxDensity.
const CheckedKind<float> PositiveDensity(
    [](float density)
    { return std::isfinite(density) && density > 0.0f && density <= ShapeCheck::MaxDensity; },
    "Rigidbody",
    "a positive density up to " + std::to_string(static_cast<long long>(ShapeCheck::MaxDensity)));
} // namespace

ENGINE_REGISTER_CREATOR(Engine::Rigidbody, Engine::PhysicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::Rigidbody, Engine::TransformComp);

// Listed from construction on, so point queries find a body made by Deserialize before Initialize
// has run.
Rigidbody::Rigidbody()
{
    ListInManager();
    EventHandler::Instance()->Register(this, &Rigidbody::OnSetTransform);
}

Rigidbody::~Rigidbody()
{
    {
        // The broadcast must come before DestroyBody: listeners such as RevoluteJoint compare
        // event.rigidbody->body with their own pointers, and afterwards it would be null.
        RigidbodyDestroyedEvent event(this);
        EventHandler::Instance()->Broadcast(event);
        EventHandler::Instance()->Unregister(this, &Rigidbody::OnSetTransform);
    }
    DestroyBody();
    // Deleted without a shutdown (its object was deleted at once): the queries must not see it.
    if (listed)
        PhysicsManager::Instance()->RemoveRigidbody(this);
}

void Rigidbody::ListInManager()
{
    // Constructor and Initialize both come here, and the flag keeps the entry single.
    // RemoveRigidbody takes out one entry only, so a duplicate would stay behind as a pointer to a
    // deleted component.
    if (listed)
        return;
    PhysicsManager::Instance()->AddRigidbody(this);
    listed = true;
}

void Rigidbody::DestroyBody()
{
    if (!body)
        return;
    // The member is cleared first, so a BodyGone that arrives during the call finds nothing left
    // to do. Without a world the pointer is simply dropped, since the body belonged to the world.
    b2Body* gone = body;
    body = nullptr;
    if (World* world = PhysicsManager::WorldIfAny())
        world->DestroyBody(gone);
}

void Rigidbody::BodyGone(b2Body* gone)
{
    // Once the pointer is dropped, a later DestroyBody returns at once instead of destroying the
    // body again.
    if (gone == body)
        body = nullptr;
}

void Rigidbody::Initialize()
{
    flag = false;
    // Shutdown takes the component off the list, so initialising again has to put it back.
    ListInManager();
    if (!owner)
        return;
    transform = owner->GetComponent<TransformComp>();
    const Transform2D pose = transform ? transform->GetWorldTransform() : Transform2D{};
    World* world = PhysicsManager::WorldIfAny();
    if (!world)
    {
        Console::Out() << "No physics world: " << owner->name << " has no body\n";
        return;
    }
    // A body made by Deserialize or CloneComponent is kept, with its type and settings. Only a
    // component that has none gets a plain dynamic body here.
    if (!body)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(pose.translateX, pose.translateY);
        def.angle = pose.rotation;
        body = world->CreateBody(def, this);
        if (body)
            PhysicsLink::SetBodyObject(body, owner);
        return;
    }
    // Replaces the link to this component that Deserialize set: from here on the body leads to the
    // owning object.
    PhysicsLink::SetBodyObject(body, owner);
    // A body that already existed may stand elsewhere, so it is moved to the object's world pose.
    world->SetBodyTransform(body, {pose.translateX, pose.translateY}, pose.rotation);
}

void Rigidbody::Shutdown()
{
    // Only the listing ends here; the body stays in the world until DestroyBody.
    if (listed)
        PhysicsManager::Instance()->RemoveRigidbody(this);
    listed = false;
}

void Rigidbody::PostStep()
{
    if (!transform || !body)
        return;
    const b2Vec2& p = body->GetPosition();
    const float a = body->GetAngle();
    Transform2D& local = transform->local;
    // Without a parent, local and world coordinates are the same, so the pose is copied as it is.
    if (!transform->parent)
    {
        local.translateX = p.x;
        local.translateY = p.y;
        local.rotation = a;
        return;
    }
    // The parent's own local values, as they stand: a grandparent is not composed in.
    const Transform2D& parent = transform->parent->local;
    // Turns the world position into the parent's frame by way of angle and length. With the parent
    // at (10, 5), turned by 90 degrees and scaled by 2, a body at (10, 9) has dx 0, dy 4, angle 90
    // - 90 = 0 and length 4, which gives the local position (2, 0).
    const float dx = p.x - parent.translateX;
    const float dy = p.y - parent.translateY;
    const float angle = std::atan2(dy, dx) - parent.rotation;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float x = std::cos(angle) * length / parent.scaleX;
    const float y = std::sin(angle) * length / parent.scaleY;
    // A parent scaled to zero on an axis has no local coordinate to give on it: keep the last one.
    if (std::isfinite(x))
        local.translateX = x;
    if (std::isfinite(y))
        local.translateY = y;
    local.rotation = a - parent.rotation;
}

void Rigidbody::OnSetTransform(const SetTransformEvent& event)
{
    // Only the body is moved here; the transform follows at the next PostStep. Without a body the
    // event has no effect.
    if (!body)
        return;
    if (World* world = PhysicsManager::WorldIfAny())
        world->SetBodyTransform(body, {event.transform.translateX, event.transform.translateY},
                                event.transform.rotation);
}

void Rigidbody::Describe(PropertyVisitor& visitor)
{
    static const MemberProperty<Rigidbody> previousId(&Rigidbody::ReadPreviousId, &Rigidbody::WriteCurrentId,
                                                      &Rigidbody::CopyPreviousId);
    static const MemberProperty<Rigidbody> bodyType(&Rigidbody::ReadStatic, &Rigidbody::WriteStatic);
    static const MemberProperty<Rigidbody> rotation(&Rigidbody::ReadFixedRotation,
                                                    &Rigidbody::WriteFixedRotation);
    static const MemberProperty<Rigidbody> mass(&Rigidbody::ReadMass, &Rigidbody::WriteMass);
    visitor.Custom(PropertyKey("PrevID").OnlyXml(), *this, previousId);
    // A copy's body is a copy of the body itself (CloneComponent).
    visitor.Custom("Static_body", *this, bodyType);
    visitor.Custom("Fix_rotation", *this, rotation);
    visitor.Value("Density", density, PositiveDensity);
    // Written from the body's mass; what a file says is read and never used.
    visitor.Custom(PropertyKey("Mass").KeptForFile(), *this, mass);
}

void Rigidbody::ReadPreviousId(ISerializer& serializer, const char* key)
{
    serializer.ReadInt(key, &prevId);
}

// The id written here comes back through ReadPreviousId as prevId: a component saved with id 7 has
// prevId 7 after loading, whatever its new id is.
void Rigidbody::WriteCurrentId(ISerializer& serializer, const char* key)
{
    const int32_t currentId = static_cast<int32_t>(id);
    serializer.WriteInt(key, &currentId);
}

void Rigidbody::CopyPreviousId(const Rigidbody& from)
{
    prevId = from.prevId;
}

void Rigidbody::ReadStatic(ISerializer& serializer, const char* key)
{
    serializer.ReadBool(key, &read.isStatic);
}

void Rigidbody::WriteStatic(ISerializer& serializer, const char* key)
{
    // Asks the live body rather than the values last read, so a type changed since loading is
    // saved as it now is. Without a body the answer is false, which reads back as dynamic.
    const bool isStatic = body && body->GetType() == b2_staticBody;
    serializer.WriteBool(key, &isStatic);
}

void Rigidbody::ReadFixedRotation(ISerializer& serializer, const char* key)
{
    serializer.ReadBool(key, &read.fixedRotation);
}

void Rigidbody::WriteFixedRotation(ISerializer& serializer, const char* key)
{
    const bool fixedRotation = body && body->IsFixedRotation();
    serializer.WriteBool(key, &fixedRotation);
}

void Rigidbody::ReadMass(ISerializer& serializer, const char* key)
{
    serializer.ReadFloat(key, &read.mass);
}

void Rigidbody::WriteMass(ISerializer& serializer, const char* key)
{
    const float bodyMass = body ? body->GetMass() : 0.0f;
    serializer.WriteFloat(key, &bodyMass);
}

void Rigidbody::Deserialize(ISerializer& serializer)
{
    // Every reading starts from a dynamic body free to turn, whatever was read before.
    read = BodyKeys{};
    // Must come before the body is made, because the definition below is filled from read.
    Component::Deserialize(serializer);
    if (owner && owner->name == "Player")
        Console::Out() << "hello\n";

    // Reading again (the editing overlay) replaces the body rather than leaving the old one behind.
    DestroyBody();
    World* world = PhysicsManager::WorldIfAny();
    // The definition carries no position, so the body starts at the world origin until the event
    // below or Initialize moves it.
    b2BodyDef def;
    def.type = read.isStatic ? b2_staticBody : b2_dynamicBody;
    def.fixedRotation = read.fixedRotation;
    if (world)
        body = world->CreateBody(def, this);
    if (!body)
    {
        Console::Out() << "w\n";
        return;
    }
    // A provisional link to this component, which Initialize replaces with the owner.
    PhysicsLink::SetBodyRigidbody(body, this);
    if (transform)
    {
        // Goes through the component's own handler, so the new body is placed the same way as by
        // any later teleport. If the transform is not known yet, Initialize does the placing.
        SetTransformEvent event(transform->GetWorldTransform());
        EventHandler::Instance()->SendTo(event, this);
    }
}

Component* Rigidbody::CloneComponent()
{
    auto* copy = static_cast<Rigidbody*>(Component::CloneComponent());
    if (!copy)
        return nullptr;
    // Set before the early return below, so it names the newest copy even when that copy has no
    // body.
    lastClone = copy;
    World* world = PhysicsManager::WorldIfAny();
    if (!body || !world)
        return copy;
    // The copy gets its own body, built from this one's definition, so the two move independently.
    // No fixtures are added here; cloned colliders attach theirs through lastClone.
    copy->body = world->CreateBody(BodyCopy::DefinitionOf(*body), copy);
    return copy;
}

void Rigidbody::Destroy()
{
    if (IsEnabled())
        Shutdown();
    SetOwner(nullptr);
    Factory::Instance()->Destroy(this);
    // Deletion is only queued, so the members can still be used here. Destroying the body now
    // keeps it out of any step that runs before the queue is emptied.
    DestroyBody();
}

void Rigidbody::DebugDraw(const Color& color)
{
    if (!body)
        return;
    const b2Vec2 c = body->GetPosition();
    const b2Fixture* first = body->GetFixtureList();
    // The first fixture decides the outline: a circle is drawn as a ring, anything else as a box
    // sized by the transform.
    if (first && first->GetType() == b2Shape::e_circle)
    {
        const float r = first->GetShape()->m_radius;
        // One hundredth of a full turn in radians: 100 segments of 0.06283186 add up to about
        // 6.283186, which closes the ring.
        constexpr float Step = 0.06283186f;
        for (int i = 0; i < 100; ++i)
        {
            const float a0 = Step * static_cast<float>(i);
            const float a1 = Step * static_cast<float>(i + 1);
            IDebugDraw::Draw({c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                            {c.x + r * std::cos(a1), c.y + r * std::sin(a1)}, color);
        }
        return;
    }
    if (!transform)
        return;
    // The scale serves as the full width and height, so a scale of 4 by 2 puts the corners at (±2,
    // ±1) before they are turned.
    const float hx = transform->local.scaleX / 2.0f;
    const float hy = transform->local.scaleY / 2.0f;
    const float cs = std::cos(transform->local.rotation);
    const float sn = std::sin(transform->local.rotation);
    const Vec2 corners[4] = {{hx, hy}, {-hx, hy}, {-hx, -hy}, {hx, -hy}};
    Vec2 world[4];
    for (int i = 0; i < 4; ++i)
        world[i] = {c.x + cs * corners[i].x - sn * corners[i].y, c.y + sn * corners[i].x + cs * corners[i].y};
    // The remainder joins the last corner back to the first: i = 3 draws from corner 3 to corner
    // 0.
    for (int i = 0; i < 4; ++i)
        IDebugDraw::Draw(world[i], world[(i + 1) % 4], color);
}

} // namespace Engine
