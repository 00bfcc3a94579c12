/*
 * Keeps a list of shape entries and makes each one a Box2D fixture on the body of the Rigidbody
 * that shares its owner. Adding, reading, cloning and rebuilding all create fixtures through
 * Attach, which scales the entry's density by the rigidbody's; CurrentMaterial undoes that scaling
 * when values are read back from a live fixture. An entry with a null fixture is not on a body,
 * and Initialize tries to attach it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Console.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/IDebugDraw.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCheck.h"
#include "engine/physics/World.h"
#include "engine/serialization/ISerializer.h"
#include "engine/serialization/PropertyReader.h"
#include "engine/serialization/PropertyWriter.h"

#include <cmath>

namespace Engine
{

Collider::~Collider()
{
    DestroyFixtures();
}

// Looked up afresh on each call, so the cached pointer follows a rigidbody that was added or
// replaced; it becomes null when there is no owner.
Rigidbody* Collider::FindRigidbody()
{
    rigidbody = owner ? owner->GetComponent<Rigidbody>() : nullptr;
    return rigidbody;
}

void Collider::Initialize()
{
    if (!FindRigidbody())
    {
        Console::Out() << "Fixture owner missing\n";
        return;
    }
    // Entries added before the body existed, or whose body was replaced, are attached now.
    for (Entry& entry : entries)
        if (!entry.fixture && rigidbody->body)
            Attach(entry, rigidbody);
}

bool Collider::Attach(Entry& entry, Rigidbody* target)
{
    // Both shapes can live on the stack, because Box2D clones the shape into the fixture it
    // creates.
    b2PolygonShape polygon;
    b2CircleShape circle;
    const b2Shape* shape = nullptr;
    std::string problem;
    if (!BuildShape(entry, polygon, circle, shape, problem) || !shape)
    {
        Console::Out() << GetType()->name << (owner ? " of " + owner->name : std::string()) << ": " << problem
                       << ": entry skipped\n";
        return false;
    }
    World* world = PhysicsManager::WorldIfAny();
    if (!world || !target || !target->body)
        return false;
    // The correction is made in the entry itself, so later rebuilds, copies and saves start from
    // the corrected material.
    if (!ShapeCheck::SanitizeMaterial(entry.material, problem))
        Console::Out() << GetType()->name << ": " << problem << ": corrected\n";
    b2FixtureDef def = entry.material;
    def.shape = shape;
    // The entry's density is a factor on the rigidbody's: 2 on a rigidbody of density 3 gives a
    // fixture density of 6. A product that is not finite or is too large becomes MaxDensity.
    def.density = entry.material.density * target->density;
    if (!std::isfinite(def.density) || def.density > ShapeCheck::MaxDensity)
        def.density = ShapeCheck::MaxDensity;
    // Any collision filter carried by the entry's material is replaced with Box2D's default one.
    def.filter = b2Filter();
    entry.fixture = world->CreateFixture(target->body, def);
    if (!entry.fixture)
        return false;
    // Kept because the rigidbody's density may change later, while this fixture's density must
    // still be divided by the scale it was made with.
    entry.densityScale = target->density;
    PhysicsLink::SetFixtureCollider(entry.fixture, this);
    return true;
}

// A fixture pointer that came in with the entry is not taken over. With a body present, an entry
// that cannot be attached is dropped; without one it is stored for Initialize to attach.
void Collider::AddEntry(Entry entry)
{
    entry.fixture = nullptr;
    Rigidbody* target = FindRigidbody();
    if (target && target->body)
    {
        if (Attach(entry, target))
            entries.push_back(std::move(entry));
        return;
    }
    entries.push_back(std::move(entry));
}

// Only the fixtures go; the entries stay and can be attached again. Without a world the pointers
// are just cleared.
void Collider::DestroyFixtures()
{
    World* world = PhysicsManager::WorldIfAny();
    for (Entry& entry : entries)
    {
        if (entry.fixture && world)
            world->DestroyFixture(entry.fixture);
        entry.fixture = nullptr;
    }
}

// For a fixture that is going away by other means: it clears the pointer without destroying
// anything, so that DestroyFixtures does not touch it afterwards.
void Collider::ForgetFixture(b2Fixture* fixture)
{
    for (Entry& entry : entries)
        if (entry.fixture == fixture)
            entry.fixture = nullptr;
}

// A live fixture's values win over the stored ones, since they may have been changed on the
// fixture directly. Density is divided back, so 6 made at scale 3 returns 2; with a scale of zero
// it is returned undivided.
b2FixtureDef Collider::CurrentMaterial(const Entry& entry) const
{
    b2FixtureDef material = entry.material;
    if (const b2Fixture* f = entry.fixture)
    {
        material.density = entry.densityScale > 0.0f ? f->GetDensity() / entry.densityScale : f->GetDensity();
        material.friction = f->GetFriction();
        material.restitution = f->GetRestitution();
        material.isSensor = f->IsSensor();
    }
    return material;
}

void Collider::Describe(PropertyVisitor& visitor)
{
    // Copies attach their entries to the body of the rigidbody copied before them (CloneComponent).
    static const MemberProperty<Collider> shapes(&Collider::ReadEntries, &Collider::WriteEntries);
    visitor.Value(PropertyKey("DrawColliders").KeptForFile(), drawColliders);
    visitor.Value("Offset", offset);
    visitor.Custom("Colliders", *this, shapes);
    visitor.Copied(flagA);
    visitor.Copied(flagB);
}

void Collider::ReadEntries(ISerializer& serializer, const char* key)
{
    // The body must exist before the shapes are read: without it each entry in the list is
    // reported and skipped, not stored for later.
    Rigidbody* target = FindRigidbody();
    if (ISerializer* list = serializer.GetChild(key))
    {
        // Reading again replaces the shapes instead of doubling them.
        DestroyFixtures();
        entries.clear();
        for (ISerializer* node = list->GetChild(nullptr); node; node = node->GetNextSibling())
        {
            Entry entry;
            node->ReadFixtureDef(MaterialKey(), &entry.material);
            PropertyReader reader(*node);
            DescribeEntry(reader, entry);
            if (!target || !target->body)
            {
                Console::Out() << "Fixture owner missing: " << node->GetName() << " skipped\n";
                continue;
            }
            if (Attach(entry, target))
                entries.push_back(std::move(entry));
        }
    }
}

void Collider::Deserialize(ISerializer& serializer)
{
    Component::Deserialize(serializer);
    // pendingRemoval is an index into entries, with -1 for none. An index out of range removes
    // nothing, and the reset makes the removal happen once.
    if (pendingRemoval != -1)
    {
        if (pendingRemoval >= 0 && static_cast<size_t>(pendingRemoval) < entries.size())
        {
            // The fixture stays on the body, so it must no longer name this collider.
            if (b2Fixture* f = entries[static_cast<size_t>(pendingRemoval)].fixture)
                PhysicsLink::ClearFixture(f);
            entries.erase(entries.begin() + pendingRemoval);
        }
        pendingRemoval = -1;
    }
}

void Collider::WriteEntries(ISerializer& serializer, const char* key)
{
    ISerializer* list = serializer.CreateChild(key);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        ISerializer* node = list->CreateChild(EntryName(i).c_str());
        // The unscaled density is written because reading attaches the entry and multiplies again;
        // saving the fixture's own density would make it grow with each save and load.
        const b2FixtureDef material = CurrentMaterial(entries[i]);
        node->WriteFixtureDef(MaterialKey(), &material);
        PropertyWriter writer(*node);
        DescribeEntry(writer, entries[i]);
        list->CloseChild(node);
    }
    serializer.CloseChild(list);
}

Component* Collider::CloneComponent()
{
    auto* copy = static_cast<Collider*>(Component::CloneComponent());
    if (!copy)
        return nullptr;
    Rigidbody* source = FindRigidbody();
    Rigidbody* target = source ? source->lastClone : nullptr;
    // The copy a rigidbody remembers may have been deleted since: only a live one is used.
    if (target && !PhysicsManager::Instance()->IsLive(target))
        target = nullptr;
    copy->rigidbody = target;
    for (const Entry& entry : entries)
    {
        Entry e = entry;
        // The fixture belongs to the original, so the copy starts without one. The entry is stored
        // even if no body is ready or Attach fails, which leaves it for Initialize.
        e.fixture = nullptr;
        e.material = CurrentMaterial(entry);
        if (target && target->body)
            copy->Attach(e, target);
        copy->entries.push_back(std::move(e));
    }
    return copy;
}

// Remakes the fixtures so that they take up the rigidbody's present density. An entry of density 2
// made at scale 3 has 6 on its fixture; if the rigidbody now has 5, the new fixture gets 10.
// Entries without a fixture are passed over.
void Collider::RebuildFixtures()
{
    Rigidbody* target = FindRigidbody();
    World* world = PhysicsManager::WorldIfAny();
    for (Entry& entry : entries)
    {
        if (!entry.fixture)
            continue;
        // Must come before the fixture is destroyed, as friction, restitution and the sensor flag
        // set on it are read from there.
        entry.material = CurrentMaterial(entry);
        if (world)
            world->DestroyFixture(entry.fixture);
        entry.fixture = nullptr;
        Attach(entry, target);
    }
}

void Collider::DrawFixtures()
{
    for (const Entry& entry : entries)
        if (entry.fixture)
            DrawFixture(entry.fixture);
}

// Sensors are drawn blue and solid fixtures green. Shapes other than polygons and circles draw
// nothing.
void Collider::DrawFixture(const b2Fixture* fixture)
{
    const Color color = fixture->IsSensor() ? Color{0, 0, 1, 1} : Color{0, 1, 0, 1};
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_polygon)
    {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        for (int32 i = 0; i < polygon->m_count; ++i)
        {
            const b2Vec2 a = b2Mul(xf, polygon->m_vertices[i]);
            // The modulo joins the last vertex back to the first, closing the outline.
            const b2Vec2 b = b2Mul(xf, polygon->m_vertices[(i + 1) % polygon->m_count]);
            IDebugDraw::Draw({a.x, a.y}, {b.x, b.y}, color);
        }
    }
    else if (shape->GetType() == b2Shape::e_circle)
    {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 c = b2Mul(xf, circle->m_p);
        const float r = circle->m_radius;
        // A thirtieth of a full turn in radians, so the 30 segments below close the circle.
        constexpr float Step = 0.20943952f;
        for (int i = 0; i < 30; ++i)
        {
            const float a0 = Step * static_cast<float>(i);
            const float a1 = Step * static_cast<float>(i + 1);
            IDebugDraw::Draw({c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                            {c.x + r * std::cos(a1), c.y + r * std::sin(a1)}, color);
        }
    }
}

} // namespace Engine
