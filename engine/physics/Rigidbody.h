#pragma once
#include "engine/physics/PhysicComp.h"

#include <cstdint>

class b2Body;

namespace Engine
{

class SetTransformEvent;
class TransformComp;

/// Gives its game object a Box2D body and keeps the object's TransformComp and the body in step:
/// after every world step the body pose is copied into the transform; a SetTransformEvent sent to
/// the component teleports the body. The body belongs to the World and is destroyed with the
/// component; its user data is the owning object once initialised. Colliders on the same object
/// attach their fixtures to it; `density` multiplies their fixture densities.
class Rigidbody : public PhysicComp
{
    ENGINE_TYPE(Engine::Rigidbody, Engine::PhysicComp)
  public:
    Rigidbody();
    ~Rigidbody() override;

    void Initialize() override;
    void Shutdown() override;
    void DebugDraw(const Color& color) override;
    void PostStep() override;
    void BodyGone(b2Body* gone) override;
    void Describe(PropertyVisitor& visitor) override;
    /// Makes the body from what was read.
    void Deserialize(ISerializer& serializer) override;
    /// Copies the body too.
    Component* CloneComponent() override;
    /// Shuts down if enabled, detaches, queues itself for deletion and destroys the body at once.
    void Destroy() override;

    void OnSetTransform(const SetTransformEvent& event);

    b2Body* body = nullptr;
    TransformComp* transform = nullptr;
    bool flag = false;
    int32_t prevId = 0;
    float density = 1.0f;
    /// The copy most recently made by CloneComponent (colliders cloned after it attach to its body).
    Rigidbody* lastClone = nullptr;

  private:
    /// What the file says of the body: it is made from these, and written from the body.
    struct BodyKeys
    {
        bool isStatic = false;
        bool fixedRotation = false;
        float mass = 0.0f;
    };
    void ReadPreviousId(ISerializer& serializer, const char* key);
    void WriteCurrentId(ISerializer& serializer, const char* key);
    void CopyPreviousId(const Rigidbody& from);
    void ReadStatic(ISerializer& serializer, const char* key);
    void WriteStatic(ISerializer& serializer, const char* key);
    void ReadFixedRotation(ISerializer& serializer, const char* key);
    void WriteFixedRotation(ISerializer& serializer, const char* key);
    void ReadMass(ISerializer& serializer, const char* key);
    void WriteMass(ISerializer& serializer, const char* key);
    void DestroyBody();
    BodyKeys read;
    void ListInManager();
    bool listed = false;
};

} // namespace Engine
