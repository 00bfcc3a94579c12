/*
 * Keeps a tree of game objects, each with a list of components and a list of children. A link is
 * stored on both sides, in the parent's list and in the owner pointer, so a change to one needs
 * the matching change to the other. CanAdd guards the component list, whether a component comes
 * from code, from a file or from a clone. Enabling, initialising, shutting down and deleting all
 * run down the tree, components before children. Files are read and written by the functions that
 * DescribeContents lists, while cloning walks the lists directly.
 */
#include "engine/objects/GameObject.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Factory.h"
#include "engine/objects/TransformComp.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serialization/ISerializer.h"

#include <algorithm>
#include <exception>

namespace Engine
{

GameObject::~GameObject()
{
    Console::Out() << "Deleting GameObject " << name << "\n            -Comps:" << components.size()
                   << "\n            -Childs:" << children.size() << '\n';
    while (!components.empty())
    {
        // Components go in reverse order of adding, so one goes before those it required when it
        // was added. The entry is removed and owner cleared first, which keeps the component's
        // destructor from reaching back into this list.
        Component* c = components.back();
        components.pop_back();
        c->owner = nullptr;
        Factory::Instance()->DestroyNow(c);
    }
    while (!children.empty())
    {
        GameObject* c = children.back();
        children.pop_back();
        c->owner = nullptr;
        Factory::Instance()->DestroyNow(c);
    }
}

Component* GameObject::FindComponent(const TypeRecord* type, bool includeDerived) const
{
    // Game objects derive from Component as well but are kept in children, so their types are
    // never looked for here.
    if (!type->DerivesFrom(&Component::typeRecord) || type->DerivesFrom(&GameObject::typeRecord))
        return nullptr;
    for (Component* c : components)
    {
        const TypeRecord* t = c->GetType();
        if (t == type || (includeDerived && t->DerivesFrom(type)))
            return c;
    }
    return nullptr;
}

bool GameObject::CanAdd(const TypeRecord* type) const
{
    if (!type->DerivesFrom(&Component::typeRecord) || type->DerivesFrom(&GameObject::typeRecord))
        return false;
    if (GetComponentByType(type))
        return false;
    // Requirements are checked against what the object holds at this moment, so a required
    // component has to be added before the one that needs it.
    return DependencySystem::Instance()->CheckDependencies(this, type);
}

Component* GameObject::AddComponent(Component* component)
{
    // Checked before anything is detached, so a component refused here stays with its former
    // owner.
    if (!component || !CanAdd(component->GetType()))
        return nullptr;
    if (component->owner && component->owner != this)
        component->owner->RemoveComponentEntry(component);
    components.push_back(component);
    component->owner = this;
    Console::Out() << "Component added: " << component->GetType()->name << '\n';
    return component;
}

Component* GameObject::AddComponentByType(const TypeRecord* type)
{
    if (!type || !CanAdd(type))
        return nullptr;
    // Throws when the type has no creator; ReadComponents catches that, other callers have to
    // reckon with it.
    IBase* created = Factory::Instance()->Create(type->name, "");
    auto* component = dynamic_cast<Component*>(created);
    if (!component)
    {
        delete created;
        Console::Out() << "No Creator for Component!\n";
        return nullptr;
    }
    component->owner = this;
    components.push_back(component);
    Console::Out() << "Component added: " << type->name << '\n';
    return component;
}

GameObject* GameObject::AddChild(GameObject* child)
{
    if (!child || child == this)
        return nullptr;
    // Refuse to make an ancestor a child: the tree would become a cycle.
    for (const GameObject* a = this; a; a = a->owner)
        if (a == child)
            return nullptr;
    // A child already in this list is taken out too and goes back in at the end.
    if (child->owner)
        child->owner->RemoveChildEntry(child);
    child->owner = this;
    children.push_back(child);
    // Transforms follow the tree: the child's gets this object's as parent, or null when there is
    // none.
    if (auto* t = child->GetComponent<TransformComp>())
        t->parent = GetComponent<TransformComp>();
    return child;
}

GameObject* GameObject::FindChild(const std::string& childName) const
{
    for (GameObject* c : children)
        if (c->name == childName)
            return c;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindChildren(const std::string& childName) const
{
    std::vector<GameObject*> found;
    for (GameObject* c : children)
        if (c->name == childName)
            found.push_back(c);
    return found;
}

GameObject* GameObject::GetRoot() const
{
    // In a chain A, B, C from the top, C and B both give A, but A itself gives null.
    if (!owner)
        return nullptr;
    GameObject* root = owner;
    while (root->owner)
        root = root->owner;
    return root;
}

void GameObject::SetOwner(GameObject* parent)
{
    if (parent)
    {
        parent->AddChild(this);
    }
    else if (owner)
    {
        owner->RemoveChildEntry(this);
        owner = nullptr;
        // A detached object must not keep pointing at a transform it no longer lives under.
        if (auto* t = GetComponent<TransformComp>())
            t->parent = nullptr;
    }
}

void GameObject::SetEnabled(bool value)
{
    enabled = value;
    // Overwrites the flag of each component and child, so one that was disabled on its own is
    // enabled again with the object.
    for (Component* c : components)
        c->SetEnabled(value);
    for (GameObject* c : children)
        c->SetEnabled(value);
}

void GameObject::Initialize()
{
    // A disabled object holds back its whole subtree; an enabled one initialises its components
    // whatever their own flags say.
    if (!enabled)
        return;
    Console::Out() << "Initializing GameObject " << name << '\n';
    // Initialising may add components or children; index loops keep going over the grown lists.
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->Initialize();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->Initialize();
}

void GameObject::Shutdown()
{
    Console::Out() << "Shuting down GameObject " << name << '\n';
    // No enabled test here, unlike Initialize, so a component's Shutdown can come without an
    // Initialize before it.
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->Shutdown();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->Shutdown();
}

void GameObject::DescribeContents(PropertyVisitor& visitor)
{
    static const MemberProperty<GameObject> componentList(&GameObject::ReadComponents,
                                                          &GameObject::WriteComponents);
    static const MemberProperty<GameObject> childList(&GameObject::ReadChildren, &GameObject::WriteChildren);
    visitor.Custom("Components", *this, componentList);
    visitor.Custom("Children", *this, childList);
}

void GameObject::ReadComponents(ISerializer& serializer, const char* key)
{
    ISerializer* list = serializer.GetChild(key);
    if (!list)
        return;
    // Each node's name is a type name. Nodes are added in file order, so a required type has to
    // stand before the one that needs it; WriteComponents saves them in list order.
    for (ISerializer* node = list->GetChild(nullptr); node; node = node->GetNextSibling())
    {
        const std::string typeName = node->GetName();
        const TypeRecord* type = TypeRegistry::Find(typeName);
        if (!type)
        {
            Console::Out() << "Unknown component type " << typeName << " in " << name << ": skipped\n";
            continue;
        }
        Component* component = nullptr;
        try
        {
            component = AddComponentByType(type);
        }
        catch (const Error& error)
        {
            Console::Out() << error.what() << " (" << typeName << " in " << name << ": skipped)\n";
            continue;
        }
        if (!component)
        {
            Console::Out() << "Component " << typeName << " cannot be added to " << name
                           << " (duplicate, missing dependency or not a component): skipped\n";
            continue;
        }
        component->Deserialize(*node);
    }
}

void GameObject::ReadChildren(ISerializer& serializer, const char* key)
{
    ISerializer* list = serializer.GetChild(key);
    if (!list)
        return;
    for (ISerializer* node = list->GetChild(nullptr); node; node = node->GetNextSibling())
    {
        GameObject* child = Factory::Instance()->CreateGameObject("");
        if (!child)
        {
            Console::Out() << "Object Creator not found! (child of " << name << ": skipped)\n";
            // Without a creator the remaining children could not be made either.
            break;
        }
        AddChild(child);
        child->Deserialize(*node);
    }
}

void GameObject::Describe(PropertyVisitor& visitor)
{
    // A copy is named when the factory makes it (CloneObject).
    visitor.Value(PropertyKey("Name").NoCopy(), name);
    DescribeContents(visitor);
}

void GameObject::WriteComponents(ISerializer& serializer, const char* key)
{
    if (components.empty())
        return;
    ISerializer* list = serializer.CreateChild(key);
    for (Component* c : components)
    {
        ISerializer* node = list->CreateChild(c->GetType()->name.c_str());
        c->Serialize(*node);
        list->CloseChild(node);
    }
    serializer.CloseChild(list);
}

void GameObject::WriteChildren(ISerializer& serializer, const char* key)
{
    if (children.empty())
        return;
    ISerializer* list = serializer.CreateChild(key);
    for (GameObject* c : children)
    {
        // A run-time object (a drawn stroke) is left out; the saved objects after it are not.
        if (!c->saveEnabled)
            continue;
        ISerializer* node = list->CreateChild(c->GetType()->name.c_str());
        c->Serialize(*node);
        list->CloseChild(node);
    }
    serializer.CloseChild(list);
}

void GameObject::Serialize(ISerializer& serializer)
{
    // WriteChildren already leaves such objects out; this also covers one passed straight to
    // Serialize, as SaveSet does.
    if (saveEnabled)
        Component::Serialize(serializer);
}

Component* GameObject::CloneComponent()
{
    return CloneObject();
}

GameObject* GameObject::CloneObject()
{
    GameObject* copy = CloneDetached();
    // Attached only once the whole subtree is copied. A root has a null owner, and its copy stays
    // unattached.
    if (copy)
        copy->SetOwner(owner);
    return copy;
}

GameObject* GameObject::CloneDetached() const
{
    GameObject* copy = Factory::Instance()->CreateGameObject(name);
    if (copy)
        CloneContentsInto(copy);
    return copy;
}

void GameObject::CloneContentsInto(GameObject* copy) const
{
    // Set while the copy is still empty: after the loops it would overwrite the flags that the
    // copied parts took from their originals.
    copy->SetEnabled(enabled);
    for (Component* c : components)
    {
        // A copy that AddComponent refuses has no owner to delete it, so it is deleted here.
        Component* cc = c->CloneComponent();
        if (cc && !copy->AddComponent(cc))
            delete cc;
    }
    // Each child's copy goes straight under the new parent: attached to this object first, it would
    // grow the very list this loop goes over.
    for (const GameObject* c : children)
        if (GameObject* cc = c->CloneDetached())
            copy->AddChild(cc);
}

void GameObject::RemoveComponentEntry(Component* component)
{
    // Leaves component->owner alone; a caller that keeps the component has to set it. Removing a
    // component that is not listed changes nothing.
    std::erase(components, component);
}

void GameObject::RemoveChildEntry(GameObject* child)
{
    std::erase(children, child);
}

} // namespace Engine
