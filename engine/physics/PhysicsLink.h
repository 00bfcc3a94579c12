#pragma once
#include <box2d/box2d.h>

#include <cstdint>

namespace Engine
{

class Collider;
class Component;
class GameObject;
class PhysicComp;
class Rigidbody;

/// The one place where engine pointers are stored in, and read back from, Box2D user data.
/// A body carries its owning GameObject, or its Rigidbody while the component has been read but not
/// yet initialised; the low bit tells the two apart, so nobody ever mistakes one for the other.
/// A fixture carries its Collider (tagged) or another component (a chain link's object); a joint
/// carries the PhysicComp that created it.
class PhysicsLink
{
  public:
    static void SetBodyObject(b2Body* body, GameObject* object) { Body(body) = Plain(object); }
    static void SetBodyRigidbody(b2Body* body, Rigidbody* rigidbody) { Body(body) = Tagged(rigidbody); }
    static void ClearBody(b2Body* body) { Body(body) = 0; }
    /// The owning object, or null when the body carries nothing or only its Rigidbody.
    static GameObject* BodyObject(const b2Body* body) { return Untag<GameObject>(Body(body), false); }
    static Rigidbody* BodyRigidbody(const b2Body* body) { return Untag<Rigidbody>(Body(body), true); }
    static uintptr_t BodyRaw(const b2Body* body) { return Body(body); }

    static void SetFixtureCollider(b2Fixture* fixture, Collider* collider)
    {
        Fixture(fixture) = Tagged(collider);
    }
    static void SetFixtureComponent(b2Fixture* fixture, Component* component)
    {
        Fixture(fixture) = Plain(component);
    }
    static void ClearFixture(b2Fixture* fixture) { Fixture(fixture) = 0; }
    /// The collider that created the fixture, or null for fixtures of other owners.
    static Collider* FixtureCollider(const b2Fixture* fixture)
    {
        return Untag<Collider>(Fixture(fixture), true);
    }
    /// Whatever component the fixture carries (its collider or a link's object), or null.
    static Component* FixtureComponent(const b2Fixture* fixture);

    static void SetJointOwner(b2Joint* joint, PhysicComp* owner) { Joint(joint) = Plain(owner); }
    static void SetJointOwner(b2JointDef& def, PhysicComp* owner) { def.userData.pointer = Plain(owner); }
    static PhysicComp* JointOwner(const b2Joint* joint) { return Untag<PhysicComp>(Joint(joint), false); }

  private:
    static constexpr uintptr_t TagBit = 1;
    static uintptr_t& Body(const b2Body* b) { return const_cast<b2Body*>(b)->GetUserData().pointer; }
    static uintptr_t& Fixture(const b2Fixture* f) { return const_cast<b2Fixture*>(f)->GetUserData().pointer; }
    static uintptr_t& Joint(const b2Joint* j) { return const_cast<b2Joint*>(j)->GetUserData().pointer; }
    template <class T> static uintptr_t Plain(T* p) { return reinterpret_cast<uintptr_t>(p); }
    template <class T> static uintptr_t Tagged(T* p)
    {
        return p ? reinterpret_cast<uintptr_t>(p) | TagBit : 0;
    }
    template <class T> static T* Untag(uintptr_t raw, bool tagged)
    {
        if (raw == 0 || ((raw & TagBit) != 0) != tagged)
            return nullptr;
        return reinterpret_cast<T*>(raw & ~TagBit);
    }
};

} // namespace Engine
