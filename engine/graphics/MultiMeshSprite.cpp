/*
 * Draws a run-time triangle mesh with texture coordinates from a buffer this sprite owns.
 * SetGeometry and UpdateGeometry fill the mesh first and the coordinate buffer second; Render
 * links that buffer to the mesh's vertex array for one draw and unlinks it again. Whether the
 * resource cache shares the mesh decides if it may be refilled or released here.
 */
#include "engine/graphics/MultiMeshSprite.h"

#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/ResourceReference.h"

#include <GL/glew.h>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::MultiMeshSprite, Engine::GraphicsManager);

namespace
{
/// The program a multi-mesh sprite uses when it is given none.
constexpr size_t TextureProgram = 1;
constexpr GLuint UVAttribute = 1;
} // namespace

MultiMeshSprite::~MultiMeshSprite()
{
    if (uvBuffer != 0 && GLContext::Available())
        glDeleteBuffers(1, &uvBuffer);
}

void MultiMeshSprite::Initialize()
{
    RenderComp::Initialize();
    if (ProgramShader.expired())
        ProgramShader = ResourceReference::Default<Engine::ProgramShader>(TextureProgram);
}

void MultiMeshSprite::SetTexture(const std::string& path)
{
    Texture = ResourceReference::Cached<Engine::Texture>(path);
}

void MultiMeshSprite::SetGlowTexture(const std::string& path)
{
    if (path == "0")
        glowTexture.reset();
    else
        glowTexture = ResourceReference::Cached<Engine::Texture>(path);
}

bool MultiMeshSprite::MeshIsShared() const
{
    // A name alone proves nothing: the mesh counts as shared when the cache holds this very object
    // under that name.
    return mesh && !mesh->name.empty() && ResourceReference::Cached<Mesh>(mesh->name) == mesh;
}

void MultiMeshSprite::CreateUVBuffer(const std::vector<Vec2>& uvs)
{
    if (!mesh || !GLContext::Available())
        return;
    glBindVertexArray(mesh->vertexArray);
    if (uvBuffer == 0)
        glGenBuffers(1, &uvBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, uvBuffer);
    // Replaces the whole store, so the number of coordinates may change from call to call. The
    // link to attribute 1 is made in Render.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uvs.size() * sizeof(Vec2)), uvs.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void MultiMeshSprite::DestroyBuffers()
{
    if (uvBuffer == 0)
        return;
    if (GLContext::Available())
        glDeleteBuffers(1, &uvBuffer);
    // Zero makes the next CreateUVBuffer generate a new buffer and keeps the destructor from
    // deleting this one twice.
    uvBuffer = 0;
    if (mesh && !MeshIsShared())
        mesh->Release();
}

void MultiMeshSprite::SetGeometry(const std::vector<float>& points, const std::vector<Vec2>& uvs,
                                  const std::vector<uint32_t>& indices)
{
    DestroyBuffers();
    if (!mesh || MeshIsShared())
        mesh = std::make_shared<Mesh>();
    mesh->CreateFromData(points, indices);
    CreateUVBuffer(uvs);
}

void MultiMeshSprite::UpdateGeometry(const std::vector<float>& points, const std::vector<Vec2>& uvs,
                                     const std::vector<uint32_t>& indices)
{
    // Four vertices are 8 floats and need 4 coordinates. UpdateFromData stands last because it
    // changes the mesh: it runs when the other conditions hold, and its refusal falls through to a
    // full rebuild.
    if (mesh && !MeshIsShared() && uvs.size() * 2 == points.size() &&
        (uvBuffer != 0 || !GLContext::Available()) && mesh->UpdateFromData(points, indices))
    {
        CreateUVBuffer(uvs);
        return;
    }
    SetGeometry(points, uvs, indices);
}

void MultiMeshSprite::Render(const Matrix4& matrix)
{
    const auto program = ProgramShader.lock();
    if (!program || !mesh || !mesh->HasGeometry())
        return;
    program->Use();
    ApplyBlendState();
    mesh->Bind();
    if (uvBuffer != 0)
    {
        glEnableVertexAttribArray(UVAttribute);
        glBindBuffer(GL_ARRAY_BUFFER, uvBuffer);
        glVertexAttribPointer(UVAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    }
    program->SetMatrix("MVP", matrix);
    program->SetFloat("alpha_value", Color.a);
    // A sprite program (a disc preview) reads the colour and levels: give them, or it would draw with
    // whatever the last sprite of that program left in its uniforms.
    program->SetColor("obj_color", Color);
    program->SetVec2("white", {1.0f, 1.0f});
    program->SetVec2("black", {0.0f, 0.0f});
    program->SetFloat("ganma", 1.0f);
    if (const auto texture = Texture.lock())
    {
        texture->Bind(0);
        program->SetInt("texture_sample", 0);
    }
    if (const auto glow = glowTexture.lock())
    {
        glow->Bind(1);
        program->SetInt("glow_texture", 1);
        // Back to unit 0, or a later bind that chooses no unit would land on the glow's.
        glActiveTexture(GL_TEXTURE0);
    }
    else
    {
        // Another renderer may have left a texture on unit 1: without a glow there must be nothing to add.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        // A sampler left at its initial 0 would read the main texture as the glow.
        program->SetInt("glow_texture", 1);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr);
    // The enable flag lives in the mesh's vertex array, so it is cleared while that is still
    // bound.
    if (uvBuffer != 0)
        glDisableVertexAttribArray(UVAttribute);
    mesh->Unbind();
    glUseProgram(0);
}

bool MultiMeshSprite::UnseenWith(const Matrix4& matrix) const
{
    // Without a mesh or bounds the answer is false, so the caller cannot take the sprite for
    // hidden.
    return mesh && mesh->HasBounds() && SpriteBatch::OutsideView(matrix, mesh->boundsMin, mesh->boundsMax);
}

void MultiMeshSprite::Describe(PropertyVisitor& visitor)
{
    RenderComp::Describe(visitor);
    // uvBuffer is left out: two sprites holding one buffer name would both delete it.
    visitor.Copied(ProgramShader);
    visitor.Copied(Texture);
    visitor.Copied(glowTexture);
}

} // namespace Engine
