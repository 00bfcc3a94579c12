#include "engine/graphics/SpriteBatch.h"

#include "engine/core/Console.h"
#include "engine/core/RegularFile.h"
#include "engine/graphics/BatchShaderSource.h"
#include "engine/graphics/LightSpriteComp.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/Texture.h"
#include "engine/window/FrameRateController.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstring>
#include <sstream>

namespace Engine
{

namespace
{
constexpr GLuint FirstInstanceAttribute = BatchShaderSource::MatrixLocation; // matrix 3 to 6, colour, cell
constexpr GLuint InstanceAttributeCount = 6;
constexpr size_t SmallestBuffer = 64 * 1024;
/// Clip-space slack: a sprite is left out only when it lies beyond the edge by more than rounding.
constexpr float ClipSlack = 1e-4f;

// None leaves a component to its own Render.
enum class Kind
{
    None,
    Plain,
    Light,
    Animated
};

/// The sprite programs whose output alpha is the texel's times the colour's (0 where the texel's is 0,
/// 1 where both are 1).
constexpr const char* CoverablePrograms[] = {"./data/Shaders/Texture_modulation.program",
                                             "./data/Shaders/Texture.program"};
constexpr const char* QuadMeshPath = "./data/Meshes/Basic.mesh";
constexpr const char* OnePassVertexPath = "./data/Shaders/Sprite.vertex";
constexpr const char* OnePassFragmentPath = "./data/Shaders/ComplexAlone.fragment";
/// Add, source alpha, one minus source alpha, for colour and alpha alike: a fragment of alpha 0 changes
/// nothing under it.
constexpr std::array<int32_t, 6> AlphaBlend{0, 0, 6, 6, 7, 7};

Kind KindOf(const RenderComp& component)
{
    // Exact types only: a class built on a sprite may draw differently, so it always draws itself.
    const TypeRecord* type = component.GetType();
    if (type == &Sprite::typeRecord)
        return Kind::Plain;
    if (type == &LightSpriteComp::typeRecord)
        return Kind::Light;
    if (type == &SpriteAnimation::typeRecord)
        return Kind::Animated;
    return Kind::None;
}

} // namespace

SpriteBatch::SpriteBatch()
{
    // The sprite programs the engine ships, whose vertex stage places the mesh by "MVP" alone (what
    // leaving out unseen sprites relies on); their batched forms are made from their own stages.
    twins.push_back({"./data/Shaders/Texture_modulation.program", false});
    twins.push_back({"./data/Shaders/Basic.program", false});
    twins.push_back({"./data/Shaders/Texture.program", false});
    twins.push_back({"./data/Shaders/TextureAtlas.program", true});
    for (size_t i = 0, count = twins.size(); i < count; ++i)
        if (!twins[i].animated)
        {
            twins[i].plainTwin = static_cast<int>(twins.size());
            twins.push_back({twins[i].sourcePath, false, true});
        }
}

SpriteBatch::~SpriteBatch()
{
    Release();
}

void SpriteBatch::Release()
{
    if (GLContext::Available())
    {
        for (Storage& slot : storage)
        {
            if (slot.buffer != 0)
                glDeleteBuffers(1, &slot.buffer);
            if (slot.fence)
                glDeleteSync(static_cast<GLsync>(slot.fence));
        }
        if (vertexArray != 0)
            glDeleteVertexArrays(1, &vertexArray);
    }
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
    storage = {};
    vertexArray = 0;
    used = 0;
    instances.clear();
    texture.reset();
    program = nullptr;
    mesh = nullptr;
    lastSource = nullptr;
    lastSourceRef.reset();
    lastTwin = nullptr;
}

// Call it after the last Flush: the fence covers just the commands issued before it, and a batch
// still pending would lose the texture dropped here. Dropping the references also stops the batch
// from keeping resources alive between frames. A frame that uploaded nothing needs no fence.
void SpriteBatch::EndFrame()
{
    lastSourceRef.reset();
    texture.reset();
    Storage& slot = storage[current];
    if (used == 0 || !GLContext::Available())
        return;
    if (slot.fence)
        glDeleteSync(static_cast<GLsync>(slot.fence));
    slot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void SpriteBatch::BeginFrame()
{
    draws = 0;
    instancesDrawn = 0;
    culled = 0;
    used = 0;
    // Programs are held weakly by their sprites: a pointer remembered from another frame may be stale.
    lastSource = nullptr;
    lastSourceRef.reset();
    lastTwin = nullptr;
    // Slots are used in turn, so the one taken now was written longest ago and its draws are the
    // likeliest to be finished.
    current = (current + 1) % storage.size();
    Storage& slot = storage[current];
    if (slot.fence)
    {
        // Waits at most one second, given in nanoseconds. The flush bit makes sure the fence is
        // submitted to the GPU, since waiting on an unsubmitted one could use up the whole time.
        const GLenum waited =
            glClientWaitSync(static_cast<GLsync>(slot.fence), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        glDeleteSync(static_cast<GLsync>(slot.fence));
        slot.fence = nullptr;
        if (waited != GL_ALREADY_SIGNALED && waited != GL_CONDITION_SATISFIED && slot.buffer != 0)
        {
            // Not known to be done with: fresh storage instead, the old one stays with its draws.
            glBindBuffer(GL_ARRAY_BUFFER, slot.buffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_STREAM_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
    }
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
    // The listing is read as two paths separated by white space, vertex stage first; anything
    // after them is ignored.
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
    GLint status = GL_FALSE;
    GLuint linked = 0;
    if (vertex != 0 && fragment != 0)
    {
        linked = glCreateProgram();
        glAttachShader(linked, vertex);
        glAttachShader(linked, fragment);
        glLinkProgram(linked);
        glGetProgramiv(linked, GL_LINK_STATUS, &status);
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

unsigned SpriteBatch::OnePassComplexProgram()
{
    if (onePassTried || !GLContext::Available())
        return onePassProgram;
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

void SpriteBatch::Build(Twin& twin)
{
    // Plain GL objects, not resources: the batch programs never reach the cache or a saved scene.
    if (twin.tried || !GLContext::Available())
        return;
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
        twin.textureSampler = glGetUniformLocation(linked, "texture_sample");
        twin.white = glGetUniformLocation(linked, "white");
        twin.black = glGetUniformLocation(linked, "black");
        twin.ganma = glGetUniformLocation(linked, "ganma");
        return;
    }
    Console::Out() << "The batched form of " << twin.sourcePath
                   << " could not be built: its sprites are drawn one by one\n";
}

void SpriteBatch::Prepare()
{
    for (Twin& twin : twins)
        Build(twin);
}

// The answer is remembered even when it is null, so a run of sprites with an unknown program
// searches once. Path and animated flag must both match: a plain sprite using the atlas program
// gets no twin.
const SpriteBatch::Twin* SpriteBatch::TwinOf(const ProgramShader& source, bool animated)
{
    if (&source == lastSource && animated == lastAnimated)
        return lastTwin;
    const Twin* found = nullptr;
    for (Twin& twin : twins)
    {
        if (twin.animated != animated || source.name != twin.sourcePath)
            continue;
        Build(twin);
        found = twin.program != 0 ? &twin : nullptr;
        break;
    }
    lastSource = &source;
    lastAnimated = animated;
    lastTwin = found;
    return found;
}

// A corner is in view when x and y both lie between -w and w. The rectangle counts as outside when
// all four corners are beyond the same edge. With w 1 and x from 1.2 to 1.5, right reaches 4; with
// x from -3 to 3, two corners are beyond each side and the sprite is kept, as it may cross the
// view.
bool SpriteBatch::OutsideView(const Matrix4& m, Vec2 lo, Vec2 hi)
{
    const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    int left = 0;
    int right = 0;
    int below = 0;
    int above = 0;
    for (const Vec2& p : corners)
    {
        const float x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 3);
        const float y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 3);
        const float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 3);
        // Behind the eye, or numbers that compare false both ways: keep it.
        if (!(w > 0.0f) || !(x == x) || !(y == y))
            return false;
        const float limit = w * (1.0f + ClipSlack);
        left += x < -limit;
        right += x > limit;
        below += y < -limit;
        above += y > limit;
    }
    return left == 4 || right == 4 || below == 4 || above == 4;
}

namespace
{
/// Whether the weak reference names the very object the shared one holds (alive, since it is held),
/// found without touching either's control block.
template <class T> bool SameObject(const std::weak_ptr<T>& weak, const std::shared_ptr<T>& held)
{
    // Neither one ordering before the other means they share a control block. held is tested first
    // because an empty weak and an empty shared reference would also count as equal.
    return held && !weak.owner_before(held) && !held.owner_before(weak);
}
} // namespace

const SpriteBatch::Twin* SpriteBatch::ProgramTwin(const Sprite& sprite, bool animated)
{
    if (SameObject(sprite.ProgramShader, lastSourceRef) && animated == lastAnimated)
        return lastTwin;
    std::shared_ptr<ProgramShader> source = sprite.ProgramShader.lock();
    if (!source)
        return nullptr;
    const Twin* twin = TwinOf(*source, animated);
    lastCoverable = std::any_of(std::begin(CoverablePrograms), std::end(CoverablePrograms),
                                [&source](const char* path) { return source->name == path; });
    lastSourceRef = std::move(source);
    return twin;
}

bool SpriteBatch::KeepsAlpha(const ProgramShader& program)
{
    return std::any_of(std::begin(CoverablePrograms), std::end(CoverablePrograms),
                       [&program](const char* path) { return program.name == path; });
}

bool SpriteBatch::IsAlphaBlend(const RenderComp& component)
{
    return RenderState::BlendOf(component) == AlphaBlend;
}

bool SpriteBatch::IsQuadMesh(const Mesh& geometry)
{
    return geometry.name == QuadMeshPath;
}

bool SpriteBatch::IsPlainSprite(const RenderComp& component)
{
    return KindOf(component) == Kind::Plain;
}

Matrix4 SpriteBatch::AtDepth(Matrix4 matrix, float depth)
{
    matrix(2, 0) = 0.0f;
    matrix(2, 1) = 0.0f;
    matrix(2, 2) = 0.0f;
    matrix(2, 3) = depth;
    return matrix;
}

bool SpriteBatch::IsOpaque(const RenderComp& component) const
{
    if (!enabled || KindOf(component) != Kind::Plain || !component.IsEnabled())
        return false;
    const auto& sprite = static_cast<const Sprite&>(component);
    if (sprite.Color.a < 1.0f || RenderState::BlendOf(sprite) != AlphaBlend || !sprite.mesh ||
        !sprite.mesh->HasGeometry() || sprite.mesh->positionsOnly || !sprite.mesh->HasBounds())
        return false;
    const std::shared_ptr<Texture> image = sprite.Texture.lock();
    if (!image || !image->IsOpaque())
        return false;
    const std::shared_ptr<ProgramShader> source = sprite.ProgramShader.lock();
    return source && std::any_of(std::begin(CoverablePrograms), std::end(CoverablePrograms),
                                 [&source](const char* path) { return source->name == path; });
}

bool SpriteBatch::Submit(RenderComp& component, const Matrix4& viewProjection, float depth)
{
    if (!enabled)
        return false;
    const Kind kind = KindOf(component);
    if (kind == Kind::None)
        return false;
    auto& sprite = static_cast<Sprite&>(component);
    const Mesh* geometry = sprite.mesh.get();
    if (!geometry || !geometry->HasGeometry() || geometry->positionsOnly || !geometry->HasBounds())
        return false;
    auto* animation = kind == Kind::Animated ? static_cast<SpriteAnimation*>(&sprite) : nullptr;
    if (animation && (animation->Rows <= 0 || animation->Columns <= 0))
        return false;
    const Twin* twin = ProgramTwin(sprite, animation != nullptr);
    if (!twin)
        return false;
    if (twin->plainTwin >= 0 && sprite.Whites.x == 1.0f && sprite.Whites.y == 1.0f && sprite.Blacks.x == 0.0f &&
        sprite.Blacks.y == 0.0f && sprite.Ganma == 1.0f)
    {
        Twin& plain = twins[static_cast<size_t>(twin->plainTwin)];
        Build(plain);
        if (plain.program != 0)
            twin = &plain;
    }
    const Matrix4 matrix = AtDepth(sprite.ModelViewProjection(viewProjection), depth);
    const float seconds = static_cast<float>(FrameRateController::Instance()->stepTime);
    if (OutsideView(matrix, geometry->boundsMin, geometry->boundsMax))
    {
        // Unseen, whatever it would sample; an animation whose sheet is gone does not even advance.
        if (animation && sprite.Texture.expired())
            return false;
        if (kind == Kind::Light)
            static_cast<LightSpriteComp&>(sprite).Flicker(seconds);
        if (animation)
            animation->Advance(seconds);
        ++culled;
        return true;
    }
    // A sprite without its texture samples whatever unit 0 holds: only its own Render can do that.
    std::shared_ptr<Texture> image = SameObject(sprite.Texture, texture) ? texture : sprite.Texture.lock();
    if (!image)
        return false;

    // From here on the sprite is this batch's: its Render's side effects happen here, in order.
    if (kind == Kind::Light)
        static_cast<LightSpriteComp&>(sprite).Flicker(seconds);
    if (animation)
        animation->Advance(seconds);

    const std::array<int32_t, 6> wantedBlend = RenderState::BlendOf(sprite);
    // Where its texels are fully transparent such a sprite leaves the scene as it is: only the
    // pieces of the quad over the others are drawn.
    if (kind == Kind::Plain && lastCoverable && wantedBlend == AlphaBlend && geometry->name == QuadMeshPath)
        if (const Mesh* cover = image->CoverMesh())
            geometry = cover;
    // A sheet's cells are covered alike: the pieces of a cell that are not transparent in any of them.
    if (animation && wantedBlend == AlphaBlend && geometry->name == QuadMeshPath)
        if (const Mesh* cover = image->SheetCoverMesh(animation->Rows, animation->Columns))
            geometry = cover;
    // An animation's program reads no levels: they do not part its batches.
    const Levels wantedLevels =
        animation ? Levels{}
                  : Levels{sprite.Whites.x, sprite.Whites.y, sprite.Blacks.x, sprite.Blacks.y, sprite.Ganma};
    if (!instances.empty() &&
        (twin != program || geometry != mesh || geometry->vertexArray != vertexArrayOfMesh ||
         image != texture || wantedBlend != blend || wantedLevels != levels))
        Flush();
    if (instances.empty())
    {
        program = twin;
        mesh = geometry;
        vertexArrayOfMesh = geometry->vertexArray;
        texture = std::move(image);
        blend = wantedBlend;
        levels = wantedLevels;
    }
    Instance& instance = instances.emplace_back();
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            instance.mvp[static_cast<size_t>(column * 4 + row)] = matrix(row, column);
    instance.color = {sprite.Color.r, sprite.Color.g, sprite.Color.b, sprite.Color.a};
    Vec2 start{0.0f, 0.0f};
    Vec2 end{1.0f, 1.0f};
    if (animation)
        animation->CurrentCell(start, end);
    instance.cell = {start.x, start.y, end.x, end.y};
    return true;
}

void SpriteBatch::Upload(size_t& firstByte)
{
    const size_t bytes = instances.size() * sizeof(Instance);
    if (vertexArray == 0)
        glGenVertexArrays(1, &vertexArray);
    Storage& slot = storage[current];
    if (slot.buffer == 0)
        glGenBuffers(1, &slot.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, slot.buffer);
    if (used + bytes > slot.capacity)
    {
        // Grown geometrically; the draws already made this frame keep reading the storage they had.
        size_t grown = std::max(slot.capacity, SmallestBuffer);
        // With capacity 65536, 60000 bytes used and 9600 more to write, 69600 does not fit: the
        // size doubles to 131072 and writing restarts at 0.
        while (grown < used + bytes)
            grown *= 2;
        slot.capacity = grown;
        used = 0;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_STREAM_DRAW);
    }
    firstByte = used;
    // An unsynchronized mapping does not wait for the GPU. This works because the range follows
    // everything written this frame, and BeginFrame has waited for the slot's older draws or
    // replaced its storage.
    void* target =
        glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(used), static_cast<GLsizeiptr>(bytes),
                         GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target)
    {
        std::memcpy(target, instances.data(), bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    else
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(used), static_cast<GLsizeiptr>(bytes),
                        instances.data());
    // Attribute offsets stay aligned to a float.
    used += bytes;
}

void SpriteBatch::Flush()
{
    if (instances.empty())
        return;
    size_t firstByte = 0;
    Upload(firstByte);
    RenderState::ApplyBlend(blend);
    RenderState::UseProgram(program->program);
    // The batch has a vertex-array object of its own: the mesh's own is left as its Bind made it.
    RenderState::ForgetMesh();
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer);
    const GLsizei stride = Mesh::FullLayoutFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, storage[current].buffer);
    const GLint sizes[InstanceAttributeCount] = {4, 4, 4, 4, 4, 4};
    size_t offset = firstByte;
    for (GLuint a = 0; a < InstanceAttributeCount; ++a)
    {
        const GLuint location = FirstInstanceAttribute + a;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[a], GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(location, 1);
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    RenderState::BindTexture0(*texture);
    glUniform1i(program->textureSampler, 0);
    glUniform2f(program->white, levels[0], levels[1]);
    glUniform2f(program->black, levels[2], levels[3]);
    glUniform1f(program->ganma, levels[4]);
    if (opaquePass)
        glDisable(GL_BLEND);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    if (opaquePass)
        glEnable(GL_BLEND);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++draws;
    instancesDrawn += instances.size();
    instances.clear();
    texture.reset();
}

} // namespace Engine
