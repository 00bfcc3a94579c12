/*
 * Ties a component to its owner, to the factory and to the property visitors that read, write and
 * copy it. The link to the owner is held twice, as the owner pointer and as an entry in the
 * owner's list, and attaching, detaching and deleting keep the two in step. Destroy detaches first
 * and leaves the deletion to the factory's queue.
 */
#include "engine/objects/Component.h"

#include "engine/core/Console.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/serialization/PropertyCopier.h"
#include "engine/serialization/PropertyReader.h"
#include "engine/serialization/PropertyWriter.h"

namespace Engine
{

Component::~Component()
{
    if (owner)
        owner->RemoveComponentEntry(this);
    Console::Out() << "Deleting Component\n";
}

void Component::SetOwner(GameObject* newOwner)
{
    if (newOwner == owner)
        return;
    if (owner)
        owner->RemoveComponentEntry(this);
    // Cleared first, so a component the new owner refuses ends up unattached instead of pointing
    // at an object that no longer lists it.
    owner = nullptr;
    if (newOwner && newOwner->AddComponent(this))
        owner = newOwner;
}

Component* Component::CloneComponent()
{
    IBase* created = Factory::Instance()->Create(GetType()->name, name);
    auto* copy = dynamic_cast<Component*>(created);
    if (!copy)
    {
        delete created;
        return nullptr;
    }
    copy->SetEnabled(enabled);
    PropertyCopier::Copy<Component>(*this, *copy);
    return copy;
}

void Component::Deserialize(ISerializer& serializer)
{
    PropertyReader::Read(*this, serializer);
}

void Component::Serialize(ISerializer& serializer)
{
    PropertyWriter::Write(*this, serializer);
}

void Component::DescribeEnabled(PropertyVisitor& visitor)
{
    static const MemberProperty<Component> flag(&Component::ReadEnabled, &Component::WriteEnabled);
    visitor.Custom(PropertyKey("Is_Enabled"), *this, flag);
}

void Component::ReadEnabled(ISerializer& serializer, const char* key)
{
    bool value = IsEnabled();
    serializer.ReadBool(key, &value);
    SetEnabled(value);
}

void Component::WriteEnabled(ISerializer& serializer, const char* key)
{
    const bool value = IsEnabled();
    serializer.WriteBool(key, &value);
}

void Component::Destroy()
{
    // This test has to come before Factory::Destroy, which clears the enabled flag.
    if (IsEnabled())
        Shutdown();
    SetOwner(nullptr);
    Factory::Instance()->Destroy(this);
}

int Component::CompareTo(const IComparable* other) const
{
    const auto* c = dynamic_cast<const Component*>(other);
    if (!c)
        return 0;
    // Lower ids come first: id 3 against id 7 gives -1, 7 against 3 gives 1.
    return id < c->id ? -1 : 1;
}

} // namespace Engine
