/*
 * Builds and hands out the GL programs that draw sprites in batches, and the one that draws
 * complex sprites in a single pass. The constructor lists the sprite programs; a batched form is
 * made when ProgramTwin, PlainLevelsOf or Prepare first asks for it, by reading the stage files,
 * rewriting them through BatchShaderSource, then compiling and linking the result. A failed build
 * is not tried again until Release. The last lookup is remembered during a frame, so a run of
 * sprites with one program searches the list once.
 */
#include "engine/graphics/BatchPrograms.h"

#include "engine/core/Console.h"
#include "engine/core/RegularFile.h"
#include "engine/graphics/BatchShaderSource.h"
#include "engine/graphics/SameObject.h"
#include "engine/graphics/Sprite.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/ProgramShader.h"

#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <sstream>
#include <string>

namespace Engine
{

namespace
{
/// The sprite programs whose output alpha is the texel's times the colour's (0 where the texel's is 0,
/// 1 where both are 1).
constexpr const char* CoverablePrograms[] = {"./data/Shaders/Texture_modulation.program",
                                             "./data/Shaders/Texture.program"};
constexpr const char* OnePassVertexPath = "./data/Shaders/Sprite.vertex";
constexpr const char* OnePassFragmentPath = "./data/Shaders/ComplexAlone.fragment";
} // namespace

BatchPrograms::BatchPrograms()
{
    // The sprite programs the engine ships, whose vertex stage places the mesh by "MVP" alone (what
    // leaving out unseen sprites relies on); their batched forms are made from their own stages.
    twins.push_back({"./data/Shaders/Texture_modulation.program", false});
    twins.push_back({"./data/Shaders/Basic.program", false});
    twins.push_back({"./data/Shaders/Texture.program", false});
    twins.push_back({"./data/Shaders/TextureAtlas.program", true});
    // The count is taken before the loop appends: the plain forms of entries 0, 1 and 2 land at 4,
    // 5 and 6 and would otherwise get plain forms of their own without end. The link is an index
    // because push_back may move the elements. After the constructor the list no longer grows, so
    // pointers to twins stay valid.
    for (size_t i = 0, count = twins.size(); i < count; ++i)
        if (!twins[i].animated)
        {
            twins[i].plainTwin = static_cast<int>(twins.size());
            twins.push_back({twins[i].sourcePath, false, true});
        }
}

BatchPrograms::~BatchPrograms()
{
    Release();
}

// The names are zeroed even when there is no context to delete them in, and the tried flags are
// cleared, so a later lookup builds the programs again.
void BatchPrograms::Release()
{
    if (onePassProgram != 0 && GLContext::Available())
        glDeleteProgram(onePassProgram);
    onePassProgram = 0;
    onePassTried = false;
    for (Twin& twin : twins)
    {
        if (twin.program != 0 && GLContext::Available())
            glDeleteProgram(twin.program);
        twin.program = 0;
        twin.tried = false;
    }
    lastSource = nullptr;
    lastSourceRef.reset();
    lastTwin = nullptr;
}

void BatchPrograms::BeginFrame()
{
    // Lookups compare addresses, and a new program may sit where a deleted one was.
    lastSource = nullptr;
    lastSourceRef.reset();
    lastTwin = nullptr;
}

void BatchPrograms::EndFrame()
{
    // Held any longer, this reference would keep alive a program that everything else has let go.
    lastSourceRef.reset();
}

namespace
{
bool ReadFile(const std::string& path, std::string& text)
{
    return RegularFile::Read(path, text);
}

/// A compiled stage, or 0 (with the driver's log) when it does not compile.
GLuint CompileStage(const std::string& source, GLenum stage, const std::string& program)
{
    const char* chars = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &chars, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return shader;
    // Zero-filled, so the text is terminated even if the driver writes nothing; a longer log is
    // cut to fit.
    std::array<char, 1024> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Console::Out() << "The batched form of " << program << " does not compile: " << log.data() << '\n';
    glDeleteShader(shader);
    return 0;
}

/// The batched stages of a sprite program file, made from the stages it names; false when the
/// program cannot be drawn in batches.
bool BatchStages(const std::string& programPath, bool animated, std::string& vertex, std::string& fragment)
{
    std::string listing;
    if (!ReadFile(programPath, listing))
        return false;
    std::istringstream paths(listing);
    std::string vertexPath;
    std::string fragmentPath;
    std::string vertexSource;
    std::string fragmentSource;
    // The first two words of the listing, split at white space, are the vertex and fragment paths;
    // anything after them is ignored.
    if (!(paths >> vertexPath >> fragmentPath) || !ReadFile(vertexPath, vertexSource) ||
        !ReadFile(fragmentPath, fragmentSource))
        return false;
    std::string problem;
    if (BatchShaderSource::Make(vertexSource, fragmentSource, animated, vertex, fragment, problem))
        return true;
    Console::Out() << "Sprites of " << programPath << " are drawn one by one: the program has " << problem
                   << '\n';
    return false;
}
} // namespace

namespace
{
/// The two stages compiled and linked, or 0 (with the driver's log).
GLuint Link(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name)
{
    const GLuint vertex = CompileStage(vertexSource, GL_VERTEX_SHADER, name);
    const GLuint fragment = CompileStage(fragmentSource, GL_FRAGMENT_SHADER, name);
    // Stays GL_FALSE when a stage did not compile, so that case skips linking, frees the stage
    // that did compile and returns 0.
    GLint status = GL_FALSE;
    GLuint linked = 0;
    if (vertex != 0 && fragment != 0)
    {
        linked = glCreateProgram();
        glAttachShader(linked, vertex);
        glAttachShader(linked, fragment);
        glLinkProgram(linked);
        glGetProgramiv(linked, GL_LINK_STATUS, &status);
        // While attached, a shader passed to glDeleteShader is only marked for deletion and lives
        // on with the program.
        glDetachShader(linked, vertex);
        glDetachShader(linked, fragment);
    }
    if (vertex != 0)
        glDeleteShader(vertex);
    if (fragment != 0)
        glDeleteShader(fragment);
    if (status == GL_TRUE)
        return linked;
    if (linked != 0)
        glDeleteProgram(linked);
    return 0;
}
} // namespace

unsigned BatchPrograms::OnePassComplexProgram()
{
    if (onePassTried || !GLContext::Available())
        return onePassProgram;
    // Set only once a context exists, so an early call does not use up the one try. After that a
    // failure is reported once and not for every sprite.
    onePassTried = true;
    std::string vertexSource;
    std::string fragmentSource;
    if (ReadFile(OnePassVertexPath, vertexSource) && ReadFile(OnePassFragmentPath, fragmentSource))
        onePassProgram = Link(vertexSource, fragmentSource, OnePassFragmentPath);
    if (onePassProgram == 0)
        Console::Out() << "The one-pass form of complex sprites (" << OnePassFragmentPath
                       << ") could not be built: they are drawn in two passes\n";
    return onePassProgram;
}

void BatchPrograms::Build(Twin& twin)
{
    // Plain GL objects, not resources: the batch programs never reach the cache or a saved scene.
    if (twin.tried || !GLContext::Available())
        return;
    // Set before the work, so a program that fails is not read and compiled again at each lookup.
    twin.tried = true;
    std::string vertexSource;
    std::string fragmentSource;
    if (!BatchStages(twin.sourcePath, twin.animated, vertexSource, fragmentSource))
        return;
    if (twin.plainLevels)
        BatchShaderSource::WithPlainLevels(fragmentSource);
    const GLuint linked = Link(vertexSource, fragmentSource, twin.sourcePath);
    if (linked != 0)
    {
        twin.program = linked;
        // A uniform the linked program does not use gets -1, a location that glUniform calls
        // ignore.
        twin.textureSampler = glGetUniformLocation(linked, "texture_sample");
        twin.white = glGetUniformLocation(linked, "white");
        twin.black = glGetUniformLocation(linked, "black");
        twin.ganma = glGetUniformLocation(linked, "ganma");
        return;
    }
    Console::Out() << "The batched form of " << twin.sourcePath
                   << " could not be built: its sprites are drawn one by one\n";
}

void BatchPrograms::Prepare()
{
    for (Twin& twin : twins)
        Build(twin);
}

const BatchPrograms::Twin* BatchPrograms::TwinOf(const ProgramShader& source, bool animated)
{
    if (&source == lastSource && animated == lastAnimated)
        return lastTwin;
    const Twin* found = nullptr;
    for (Twin& twin : twins)
    {
        // A plain form has the same path and kind as its full form but stands later in the list,
        // so the first match is the full one: Texture.program finds entry 2 before entry 6.
        if (twin.animated != animated || source.name != twin.sourcePath)
            continue;
        Build(twin);
        found = twin.program != 0 ? &twin : nullptr;
        break;
    }
    lastSource = &source;
    lastAnimated = animated;
    // Null is remembered too, so further sprites of a program without a batched form skip the
    // search as well.
    lastTwin = found;
    return found;
}

const BatchPrograms::Twin* BatchPrograms::ProgramTwin(const Sprite& sprite, bool animated)
{
    if (SameObject(sprite.ProgramShader, lastSourceRef) && animated == lastAnimated)
        return lastTwin;
    std::shared_ptr<ProgramShader> source = sprite.ProgramShader.lock();
    // The remembered lookup is left as it was, so LastCoverable still speaks of the program before
    // this one.
    if (!source)
        return nullptr;
    const Twin* twin = TwinOf(*source, animated);
    lastCoverable = KeepsAlpha(*source);
    // Moved last, as the two calls above read through source. The reference keeps the program
    // alive, so its address cannot pass to another one while it is remembered.
    lastSourceRef = std::move(source);
    return twin;
}

bool BatchPrograms::KeepsAlpha(const ProgramShader& program)
{
    return std::any_of(std::begin(CoverablePrograms), std::end(CoverablePrograms),
                       [&program](const char* path) { return program.name == path; });
}

const BatchPrograms::Twin* BatchPrograms::PlainLevelsOf(const Twin* twin)
{
    // Animated twins and the plain forms themselves have no link and come back unchanged. The twin
    // must not be null, which ProgramTwin does not promise.
    if (twin->plainTwin < 0)
        return twin;
    Twin& plain = twins[static_cast<size_t>(twin->plainTwin)];
    Build(plain);
    return plain.program != 0 ? &plain : twin;
}

} // namespace Engine
