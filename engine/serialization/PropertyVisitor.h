#pragma once
#include "engine/serialization/MemberProperty.h"
#include "engine/serialization/PropertyKey.h"
#include "engine/serialization/PropertyKind.h"

namespace Engine
{

/// What walks an object's description of its keys. Each serializable object lists every key once,
/// in file order, in `Describe(PropertyVisitor&)`: the key, the member holding it (whose initialiser
/// is its default) and, where reading or writing is not plain, its kind. Reading (PropertyReader),
/// writing (PropertyWriter) and copying (PropertyCopier) are visitors of that one description.
class PropertyVisitor
{
  public:
    virtual ~PropertyVisitor() = default;

    /// A key held by a member.
    template <class T>
    void Value(const PropertyKey& key, T& member, const PropertyKind<T>& kind = PropertyKind<T>::Plain())
    {
        Visit(key, &member, kind);
    }
    /// A key (or several) read and written by the object's own functions.
    template <class C> void Custom(const PropertyKey& key, C& object, const MemberProperty<C>& kind)
    {
        Visit(key, &object, kind);
    }
    /// State no file holds that a copy carries all the same.
    template <class T> void Copied(T& member)
    {
        Visit(PropertyKey("").With(PropertyKey::CopyOnly), &member, CopiedKind<T>::Instance());
    }

    /// The keys that follow, up to Leave, sit in the child node `key`. False when there is no such
    /// node to read: the keys are then skipped (and Leave is not called).
    virtual bool Enter(const char* key) = 0;
    virtual void Leave() = 0;
    /// True for the copier's walks: a key a file holds only under a condition (a duration only for a
    /// timed emitter) is copied whatever the condition, as the copy may be given it later.
    virtual bool IsCopying() const { return false; }

  protected:
    virtual void Visit(const PropertyKey& key, void* member, const IPropertyKind& kind) = 0;
};

} // namespace Engine
