#pragma once
#include "engine/serialization/ISerializer.h"

#include <concepts>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

/// How a property of one value type is read, written and copied, with the value's type erased so
/// that one visitor interface carries every type. Kinds are stateless or hold constants only, and
/// live as long as the descriptions that name them (static objects).
class IPropertyKind
{
  public:
    virtual ~IPropertyKind() = default;
    virtual void Read(ISerializer& serializer, const char* key, void* value) const = 0;
    virtual void Write(ISerializer& serializer, const char* key, const void* value) const = 0;
    virtual void Copy(void* to, const void* from) const = 0;
    /// Whether the value holds nothing a file needs (false, empty text); never for unknown types.
    virtual bool IsUnset(const void* value) const = 0;
};

/// The serializer's own reading and writing of each value type.
inline void ReadValue(ISerializer& s, const char* key, bool& v)
{
    s.ReadBool(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, int32_t& v)
{
    s.ReadInt(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, uint32_t& v)
{
    s.ReadUnsigned(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, float& v)
{
    s.ReadFloat(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::string& v)
{
    s.ReadString(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, Vec2& v)
{
    s.ReadVec2(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, Color& v)
{
    s.ReadColor(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, Transform2D& v)
{
    s.ReadTransform(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::vector<std::string>& v)
{
    s.ReadStringList(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::vector<Vec2>& v)
{
    s.ReadVec2List(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::vector<float>& v)
{
    s.ReadFloatList(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::vector<uint32_t>& v)
{
    s.ReadUnsignedList(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::shared_ptr<Mesh>& v)
{
    s.ReadMesh(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::weak_ptr<Viewport>& v)
{
    s.ReadViewport(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::weak_ptr<ProgramShader>& v)
{
    s.ReadProgramShader(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::weak_ptr<Shader>& v)
{
    s.ReadShader(key, &v);
}
inline void ReadValue(ISerializer& s, const char* key, std::weak_ptr<Texture>& v)
{
    s.ReadTexture(key, &v);
}

inline void WriteValue(ISerializer& s, const char* key, const bool& v)
{
    s.WriteBool(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const int32_t& v)
{
    s.WriteInt(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const uint32_t& v)
{
    s.WriteUnsigned(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const float& v)
{
    s.WriteFloat(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::string& v)
{
    s.WriteString(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const Vec2& v)
{
    s.WriteVec2(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const Color& v)
{
    s.WriteColor(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const Transform2D& v)
{
    s.WriteTransform(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::vector<std::string>& v)
{
    s.WriteStringList(key, v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::vector<Vec2>& v)
{
    s.WriteVec2List(key, v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::vector<float>& v)
{
    s.WriteFloatList(key, v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::vector<uint32_t>& v)
{
    s.WriteUnsignedList(key, v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::shared_ptr<Mesh>& v)
{
    s.WriteMesh(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::weak_ptr<Viewport>& v)
{
    s.WriteViewport(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::weak_ptr<ProgramShader>& v)
{
    s.WriteProgramShader(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::weak_ptr<Shader>& v)
{
    s.WriteShader(key, &v);
}
inline void WriteValue(ISerializer& s, const char* key, const std::weak_ptr<Texture>& v)
{
    s.WriteTexture(key, &v);
}

/// A kind for values of type T: by default read and written by the serializer as they are and
/// copied by assignment. A custom kind (a range check on reading, a unit converted, a fallback)
/// overrides what differs.
template <class T> class PropertyKind : public IPropertyKind
{
  public:
    /// A type the serializer has no reading or writing of needs a kind that says how.
    virtual void ReadTyped(ISerializer& serializer, const char* key, T& value) const
    {
        if constexpr (requires { ReadValue(serializer, key, value); })
            ReadValue(serializer, key, value);
    }
    virtual void WriteTyped(ISerializer& serializer, const char* key, const T& value) const
    {
        if constexpr (requires { WriteValue(serializer, key, value); })
            WriteValue(serializer, key, value);
    }

    void Read(ISerializer& serializer, const char* key, void* value) const final
    {
        ReadTyped(serializer, key, *static_cast<T*>(value));
    }
    void Write(ISerializer& serializer, const char* key, const void* value) const final
    {
        WriteTyped(serializer, key, *static_cast<const T*>(value));
    }
    void Copy(void* to, const void* from) const final { *static_cast<T*>(to) = *static_cast<const T*>(from); }
    bool IsUnset(const void* value) const final
    {
        if constexpr (std::equality_comparable<T> && std::default_initializable<T>)
            return *static_cast<const T*>(value) == T{};
        else
            return false;
    }

    /// The kind every plain property of type T uses.
    static const PropertyKind& Plain()
    {
        static const PropertyKind plain;
        return plain;
    }
};

/// State that is no key of any file, carried only by copies.
template <class T> class CopiedKind final : public IPropertyKind
{
  public:
    void Read(ISerializer&, const char*, void*) const override {}
    void Write(ISerializer&, const char*, const void*) const override {}
    void Copy(void* to, const void* from) const override
    {
        *static_cast<T*>(to) = *static_cast<const T*>(from);
    }
    bool IsUnset(const void*) const override { return true; }
    static const CopiedKind& Instance()
    {
        static const CopiedKind kind;
        return kind;
    }
};

} // namespace Engine
