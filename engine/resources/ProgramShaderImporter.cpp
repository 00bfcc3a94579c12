/*
 * Builds a linked GL program from a short text file that holds two stage paths. Import obtains the
 * vertex stage before it reads the second path, so a bad first path ends the import without
 * loading the fragment stage. ObtainStage looks in the shared cache and loads on a miss, which
 * lets several programs use one compiled stage. The shared pointers held in Import keep both
 * stages alive while they are linked.
 */
#include "engine/resources/ProgramShaderImporter.h"
#include "engine/core/RegularFile.h"

#include "engine/core/Console.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Shader.h"

#include <memory>
#include <sstream>

namespace Engine
{

ENGINE_REGISTER_IMPORTER(".program", Engine::ProgramShaderImporter);

namespace
{
/// Longest stage path accepted from a program file; a longer token is not a path.
constexpr std::streamsize MaxPathLength = 4096;

bool NamesStage(const std::string& token)
{
    // The size test comes first because a token shorter than the suffix would make the subtraction
    // wrap around.
    const auto endsWith = [&token](const std::string& suffix)
    {
        return token.size() >= suffix.size() &&
               token.compare(token.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return endsWith(".vertex") || endsWith(".fragment");
}

std::shared_ptr<Shader> ObtainStage(const std::string& token)
{
    if (token.empty())
        return nullptr;
    // Only stage files are loaded: a program naming a program (itself, say) must not import recursively.
    if (!NamesStage(token))
    {
        Console::Out() << "Wrong shader filename type. It must end in .vertex or .fragment\n";
        return nullptr;
    }
    ResourceManager* resources = ResourceManager::Instance();
    if (auto cached = resources->GetResource<Shader>(token))
        return cached;
    return std::dynamic_pointer_cast<Shader>(resources->Load(token));
}
} // namespace

IResource* ProgramShaderImporter::Import(const std::string& path)
{
    std::string text;
    RegularFile::Read(path, text);
    std::istringstream file(text);
    std::string vertexPath;
    std::string fragmentPath;
    // The width caps how many characters the next extraction takes, and that extraction resets it
    // to 0, so it is set again before the second path.
    file.width(MaxPathLength);
    file >> vertexPath;
    const std::shared_ptr<Shader> vertex = ObtainStage(vertexPath);
    if (!vertex)
        return nullptr;
    file.width(MaxPathLength);
    file >> fragmentPath;
    const std::shared_ptr<Shader> fragment = ObtainStage(fragmentPath);
    if (!fragment)
        return nullptr;
    auto program = std::make_unique<ProgramShader>();
    program->name = path;
    if (!program->Link(vertex.get(), fragment.get()))
        return nullptr;
    return program.release();
}

std::string ProgramShaderImporter::GetResourceType() const
{
    return ProgramShader::typeRecord.name;
}

} // namespace Engine
