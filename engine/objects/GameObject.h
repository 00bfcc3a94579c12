#pragma once
#include "engine/objects/Component.h"

#include <string>
#include <vector>

namespace Engine
{

/// An entity: owns an ordered list of components (at most one of each exact type) and an ordered list
/// of child game objects, and deletes both when it is deleted. Its `owner` is its parent.
class GameObject : public Component
{
    ENGINE_TYPE(Engine::GameObject, Component)
  public:
    GameObject() = default;
    ~GameObject() override;

    /// Null when a component of the same exact type is present, a dependency is missing, or the
    /// component is itself a game object.
    Component* AddComponent(Component* component);
    /// Creates the component through the factory; null as for AddComponent or when the type is not a
    /// component. Lets the factory's "Object Creator not found!" propagate.
    Component* AddComponentByType(const TypeRecord* type);

    template <class T> T* GetComponent(bool includeDerived = false) const
    {
        return static_cast<T*>(FindComponent(&T::typeRecord, includeDerived));
    }
    Component* GetComponentByType(const TypeRecord* type) const { return FindComponent(type, false); }
    template <class T> T* GetComponentInChildren(bool includeDerived = false) const
    {
        for (GameObject* child : children)
            if (T* found = child->GetComponent<T>(includeDerived))
                return found;
        return nullptr;
    }

    GameObject* AddChild(GameObject* child);
    GameObject* FindChild(const std::string& childName) const;
    std::vector<GameObject*> FindChildren(const std::string& childName) const;
    /// The top-most ancestor, or null for an object without an owner.
    GameObject* GetRoot() const;

    void SetOwner(GameObject* parent) override;
    void SetEnabled(bool value) override;
    void Initialize() override;
    void Shutdown() override;
    void Describe(PropertyVisitor& visitor) override;
    /// Nothing for an object that is not saved (a drawn stroke).
    void Serialize(ISerializer& serializer) override;
    /// Deep copy: components, then children, attached to the same owner.
    Component* CloneComponent() override;
    GameObject* CloneObject();

    /// Bookkeeping for Component: drops every occurrence of the component from the list.
    void RemoveComponentEntry(Component* component);
    void RemoveChildEntry(GameObject* child);

    std::vector<Component*> components;
    std::vector<GameObject*> children;
    bool saveEnabled = true;

  protected:
    /// The "Components" and "Children" lists, shared by spaces, which hold theirs the same way. A
    /// copy's contents are cloned by CloneContentsInto.
    void DescribeContents(PropertyVisitor& visitor);
    /// Copies the enabled flag, clones of every component and deep clones of every child.
    void CloneContentsInto(GameObject* copy) const;

  private:
    void ReadComponents(ISerializer& serializer, const char* key);
    void WriteComponents(ISerializer& serializer, const char* key);
    void ReadChildren(ISerializer& serializer, const char* key);
    void WriteChildren(ISerializer& serializer, const char* key);
    /// A deep copy without an owner.
    GameObject* CloneDetached() const;
    Component* FindComponent(const TypeRecord* type, bool includeDerived) const;
    bool CanAdd(const TypeRecord* type) const;
};

} // namespace Engine
