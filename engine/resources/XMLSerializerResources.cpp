/*
 * Stores resource references in XML as plain names and turns them back into pointers on reading.
 * The read methods go through ReadReference, which looks up the key, takes its text and lets
 * ResourceReference resolve it. The write methods get the name from NameOf and pass it to
 * WriteString, except that an empty texture gets a marker instead. Shared and weak pointers use
 * the same path, because the pointer type is deduced from the argument.
 */
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"

#include <tinyxml2.h>

namespace Engine
{

namespace
{
// The branch is chosen at compile time: a type with lock() is locked first, which keeps the
// resource alive while its name is copied. An empty or expired reference gives an empty string.
template <class Pointer> std::string NameOf(const Pointer& reference)
{
    if constexpr (requires { reference.lock(); })
    {
        const auto resource = reference.lock();
        return resource ? resource->name : std::string();
    }
    else
        return reference ? reference->name : std::string();
}
} // namespace

template <class Resource, template <class> class Pointer>
void XMLSerializer::ReadReference(const char* key, Pointer<Resource>& value)
{
    // Without this check an absent key would resolve an empty path and overwrite the reference the
    // caller already holds.
    if (!FindValue(key))
        return;
    std::string path;
    ReadString(key, &path);
    value = ResourceReference::Resolve<Resource>(path);
}

void XMLSerializer::ReadMesh(const char* key, std::shared_ptr<Mesh>* value)
{
    ReadReference(key, *value);
}

void XMLSerializer::ReadViewport(const char* key, std::weak_ptr<Viewport>* value)
{
    ReadReference(key, *value);
}

void XMLSerializer::ReadProgramShader(const char* key, std::weak_ptr<ProgramShader>* value)
{
    ReadReference(key, *value);
}

void XMLSerializer::ReadShader(const char* key, std::weak_ptr<Shader>* value)
{
    ReadReference(key, *value);
}

void XMLSerializer::ReadTexture(const char* key, std::weak_ptr<Texture>* value)
{
    ReadReference(key, *value);
}

void XMLSerializer::WriteMesh(const char* key, const std::shared_ptr<Mesh>* value)
{
    const std::string name = NameOf(*value);
    WriteString(key, &name);
}

void XMLSerializer::WriteViewport(const char* key, const std::weak_ptr<Viewport>* value)
{
    const std::string name = NameOf(*value);
    WriteString(key, &name);
}

void XMLSerializer::WriteProgramShader(const char* key, const std::weak_ptr<ProgramShader>* value)
{
    const std::string name = NameOf(*value);
    WriteString(key, &name);
}

void XMLSerializer::WriteShader(const char* key, const std::weak_ptr<Shader>* value)
{
    const std::string name = NameOf(*value);
    WriteString(key, &name);
}

void XMLSerializer::WriteTexture(const char* key, const std::weak_ptr<Texture>* value)
{
    // An empty reference is written as a bool, which reads back as a failed lookup: the default texture.
    if (value->expired())
    {
        // The stored text is "true", so ReadTexture later hands that word to the resolver as a
        // path.
        const bool marker = true;
        WriteBool(key, &marker);
        return;
    }
    const std::string name = NameOf(*value);
    WriteString(key, &name);
}

} // namespace Engine
