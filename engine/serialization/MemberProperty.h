#pragma once
#include "engine/serialization/PropertyKind.h"

namespace Engine
{

/// A property whose reading and writing need the object itself (a flag set through a setter, a
/// value read in place of several keys, a list of child nodes): the object's own member functions
/// read and write it, and copy it when `copy` is given (otherwise a copy keeps what it was made with).
template <class C> class MemberProperty final : public IPropertyKind
{
  public:
    using ReadFunction = void (C::*)(ISerializer& serializer, const char* key);
    using WriteFunction = void (C::*)(ISerializer& serializer, const char* key);
    using CopyFunction = void (C::*)(const C& from);

    constexpr MemberProperty(ReadFunction readWith, WriteFunction writeWith, CopyFunction copyWith = nullptr)
        : read(readWith), write(writeWith), copy(copyWith)
    {
    }

    void Read(ISerializer& serializer, const char* key, void* object) const override
    {
        (static_cast<C*>(object)->*read)(serializer, key);
    }
    void Write(ISerializer& serializer, const char* key, const void* object) const override
    {
        // Writing changes nothing; the functions take the object as every Serialize does.
        (const_cast<C*>(static_cast<const C*>(object))->*write)(serializer, key);
    }
    void Copy(void* to, const void* from) const override
    {
        if (copy)
            (static_cast<C*>(to)->*copy)(*static_cast<const C*>(from));
    }
    bool IsUnset(const void*) const override { return false; }

  private:
    ReadFunction read;
    WriteFunction write;
    CopyFunction copy;
};

} // namespace Engine
