#pragma once
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicComp.h"

#include <box2d/box2d.h>

#include <string>
#include <vector>

namespace Engine
{

class ISerializer;
class Rigidbody;
class World;

/// Base of the colliders: each owns a list of shape entries and the fixture it created for each one
/// on the body of the Rigidbody of the same object. An entry whose numbers Box2D cannot take is
/// replaced by the type's fallback or skipped with a console line; it never reaches Box2D. When the
/// body goes away first, Box2D destroys the fixtures and the entries only forget them (they are still
/// written, from their stored values). Fixtures carry the collider as user data.
class Collider : public PhysicComp
{
    ENGINE_TYPE(Engine::Collider, Engine::PhysicComp)
  public:
    /// One shape with its material. Only the fields of the owning collider's kind are used.
    struct Entry
    {
        b2Fixture* fixture = nullptr;
        /// Density before the rigidbody's multiplication, friction, restitution and sensor flag.
        b2FixtureDef material;
        /// The rigidbody density the fixture's density was multiplied by.
        float densityScale = 1.0f;
        Vec2 offset;
        Vec2 size;
        float rotation = 0.0f;
        float radius = 0.0f;
        std::vector<Vec2> vertices;
    };

    ~Collider() override;
    void Initialize() override;
    void Shutdown() override {}
    void DebugDraw(const Color&) override {}
    void PostStep() override {}
    void Describe(PropertyVisitor& visitor) override;
    void Deserialize(ISerializer& serializer) override;
    Component* CloneComponent() override;

    /// Debug outlines of every fixture: solid ones green, sensors blue.
    virtual void DrawFixtures();
    virtual void DrawFixture(const b2Fixture* fixture);
    /// Recreates the fixtures after `offset` changed, keeping their material.
    virtual void RebuildFixtures();

    /// Box2D destroyed the fixture with its body: the entry keeps its values without a fixture.
    void ForgetFixture(b2Fixture* fixture);
    const std::vector<Entry>& Entries() const { return entries; }

    bool flagA = false;
    bool flagB = false;
    Vec2 offset;
    Rigidbody* rigidbody = nullptr;
    bool drawColliders = false;
    int pendingRemoval = -1;

  protected:
    /// Name of entry i in the "Colliders" list ("Box_", "Circle_", "Fixture_" followed by i).
    virtual std::string EntryName(size_t index) const = 0;
    /// Name of the fixture record inside an entry ("Fixture_def" or "Fixture_properties").
    virtual const char* MaterialKey() const { return "Fixture_properties"; }
    /// The keys of one entry of the type, in file order, beside the material record.
    virtual void DescribeEntry(PropertyVisitor& visitor, Entry& entry) = 0;
    /// Builds the entry's shape (fixing it up where the type allows); false with a reason when it cannot.
    virtual bool BuildShape(Entry& entry, b2PolygonShape& polygon, b2CircleShape& circle,
                            const b2Shape*& shape, std::string& problem) = 0;

    void ReadEntries(ISerializer& serializer, const char* key);
    void WriteEntries(ISerializer& serializer, const char* key);

    /// The Rigidbody on the owner (looked up afresh: a separately destroyed one is never used).
    Rigidbody* FindRigidbody();
    /// Appends an entry and attaches it when the body exists (otherwise at Initialize).
    void AddEntry(Entry entry);
    /// Creates the entry's fixture on `target` with the material times the rigidbody density.
    bool Attach(Entry& entry, Rigidbody* target);
    void DestroyFixtures();
    /// Material of the live fixture (density divided back), or the stored one without a fixture.
    b2FixtureDef CurrentMaterial(const Entry& entry) const;

    std::vector<Entry> entries;
};

} // namespace Engine
