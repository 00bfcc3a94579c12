#include "engine/graphics/SpriteBatch.h"

#include "engine/graphics/BatchShaderSource.h"
#include "engine/graphics/LightSpriteComp.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SameObject.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/Texture.h"
#include "engine/window/FrameRateController.h"

#include <GL/glew.h>
#include <utility>

namespace Engine
{

namespace
{
constexpr GLuint FirstInstanceAttribute = BatchShaderSource::MatrixLocation; // matrix 3 to 6, colour, cell
constexpr GLuint InstanceAttributeCount = 6;
/// Clip-space slack: a sprite is left out only when it lies beyond the edge by more than rounding.
constexpr float ClipSlack = 1e-4f;

enum class Kind
{
    None,
    Plain,
    Light,
    Animated
};

constexpr const char* QuadMeshPath = "./data/Meshes/Basic.mesh";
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

SpriteBatch::SpriteBatch() = default;

SpriteBatch::~SpriteBatch()
{
    Release();
}

void SpriteBatch::Release()
{
    storage.Release();
    programs.Release();
    instances.clear();
    texture.reset();
    program = nullptr;
    mesh = nullptr;
}

void SpriteBatch::EndFrame()
{
    programs.EndFrame();
    texture.reset();
    storage.EndFrame();
}

void SpriteBatch::BeginFrame()
{
    draws = 0;
    instancesDrawn = 0;
    culled = 0;
    // Programs are held weakly by their sprites: a pointer remembered from another frame may be stale.
    programs.BeginFrame();
    storage.BeginFrame();
}

void SpriteBatch::Prepare()
{
    programs.Prepare();
}

unsigned SpriteBatch::OnePassComplexProgram()
{
    return programs.OnePassComplexProgram();
}

bool SpriteBatch::KeepsAlpha(const ProgramShader& program)
{
    return BatchPrograms::KeepsAlpha(program);
}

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
    return source && BatchPrograms::KeepsAlpha(*source);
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
    const BatchPrograms::Twin* twin = programs.ProgramTwin(sprite, animation != nullptr);
    if (!twin)
        return false;
    if (sprite.Whites.x == 1.0f && sprite.Whites.y == 1.0f && sprite.Blacks.x == 0.0f && sprite.Blacks.y == 0.0f &&
        sprite.Ganma == 1.0f)
        twin = programs.PlainLevelsOf(twin);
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
    if (kind == Kind::Plain && programs.LastCoverable() && wantedBlend == AlphaBlend && geometry->name == QuadMeshPath)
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

void SpriteBatch::Flush()
{
    if (instances.empty())
        return;
    const size_t firstByte = storage.Upload(instances.data(), instances.size() * sizeof(Instance));
    RenderState::ApplyBlend(blend);
    RenderState::UseProgram(program->program);
    // The batch has a vertex-array object of its own: the mesh's own is left as its Bind made it.
    RenderState::ForgetMesh();
    glBindVertexArray(storage.VertexArray());
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer);
    const GLsizei stride = Mesh::FullLayoutFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, storage.Buffer());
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
