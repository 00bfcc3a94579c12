#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"

#include <tinyxml2.h>

namespace Engine
{

namespace
{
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

void XMLSerializer::ReadMesh(const char* key, std::shared_ptr<Mesh>* value)
{
    std::string path;
    if (FindValue(key))
    {
        ReadString(key, &path);
        *value = ResourceReference::Resolve<Mesh>(path);
    }
}

void XMLSerializer::ReadViewport(const char* key, std::weak_ptr<Viewport>* value)
{
    std::string path;
    if (FindValue(key))
    {
        ReadString(key, &path);
        *value = ResourceReference::Resolve<Viewport>(path);
    }
}

void XMLSerializer::ReadProgramShader(const char* key, std::weak_ptr<ProgramShader>* value)
{
    std::string path;
    if (FindValue(key))
    {
        ReadString(key, &path);
        *value = ResourceReference::Resolve<ProgramShader>(path);
    }
}

void XMLSerializer::ReadShader(const char* key, std::weak_ptr<Shader>* value)
{
    std::string path;
    if (FindValue(key))
    {
        ReadString(key, &path);
        *value = ResourceReference::Resolve<Shader>(path);
    }
}

void XMLSerializer::ReadTexture(const char* key, std::weak_ptr<Texture>* value)
{
    std::string path;
    if (FindValue(key))
    {
        ReadString(key, &path);
        *value = ResourceReference::Resolve<Texture>(path);
    }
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
        const bool marker = true;
        WriteBool(key, &marker);
        return;
    }
    const std::string name = NameOf(*value);
    WriteString(key, &name);
}

} // namespace Engine
