/*
 * Picks the shader stage from the file extension and lets Shader compile the file. The unique_ptr
 * frees the shader on each failing path, and ownership passes to the caller only on success.
 */
#include "engine/resources/ShaderImporter.h"

#include "engine/core/Console.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Shader.h"

#include <memory>

namespace Engine
{

// Both extensions get their own importer object of the same class.
ENGINE_REGISTER_IMPORTER(".vertex", Engine::ShaderImporter);
ENGINE_REGISTER_IMPORTER(".fragment", Engine::ShaderImporter);

IResource* ShaderImporter::Import(const std::string& path)
{
    auto shader = std::make_unique<Shader>();
    shader->name = path;
    const size_t dot = path.rfind('.');
    // Here the extension is taken without its dot, unlike the registration keys: "a.vertex" gives
    // "vertex".
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    Shader::Stage stage;
    if (extension == "vertex")
        stage = Shader::Vertex;
    else if (extension == "fragment")
        stage = Shader::Fragment;
    else
    {
        Console::Out() << "Wrong shader filename type. It must end in .vertex or .fragment\n";
        return nullptr;
    }
    if (!shader->Compile(path, stage))
        return nullptr;
    return shader.release();
}

std::string ShaderImporter::GetResourceType() const
{
    return Shader::typeRecord.name;
}

} // namespace Engine
