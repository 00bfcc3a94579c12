#pragma once
#include "engine/core/IBase.h"
#include "engine/core/IClonable.h"
#include "engine/core/IComparable.h"
#include "engine/core/IDestroyable.h"
#include "engine/core/ISerializable.h"
#include "engine/serialization/PropertyVisitor.h"

namespace Engine
{

class GameObject;

/// A part of a game object. The owning game object deletes it; `owner` is null while unattached.
/// Initialize registers the component with the system that drives it, Shutdown unregisters it.
class Component : public IBase,
                  public ISerializable,
                  public IClonable,
                  public IDestroyable,
                  public IComparable
{
    ENGINE_TYPE(Engine::Component, IBase)
  public:
    Component() = default;
    ~Component() override;

    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
    /// Moves the component to another owner (null detaches it).
    virtual void SetOwner(GameObject* newOwner);

    /// Lists the component's keys once, in file order; reading, writing and copying follow it.
    virtual void Describe(PropertyVisitor&) {}
    /// Reads and writes the keys Describe lists. A type overrides these only for what happens around
    /// the keys (a body made from what was read).
    void Deserialize(ISerializer& serializer) override;
    void Serialize(ISerializer& serializer) override;

    IClonable* Clone() override { return CloneComponent(); }
    /// A fresh object of the same type from the factory with the same name and enabled flag and a copy
    /// of everything Describe lists. Throws "Object Creator not found!" for a type without creator.
    virtual Component* CloneComponent();

    /// Shuts down if enabled, detaches, and queues the object for deletion at the next frame start.
    void Destroy() override;
    int CompareTo(const IComparable* other) const override;

    GameObject* owner = nullptr;

  protected:
    /// The "Is_Enabled" key, read and written through SetEnabled and IsEnabled; copies take the flag
    /// from CloneComponent.
    void DescribeEnabled(PropertyVisitor& visitor);

  private:
    void ReadEnabled(ISerializer& serializer, const char* key);
    void WriteEnabled(ISerializer& serializer, const char* key);
};

} // namespace Engine
