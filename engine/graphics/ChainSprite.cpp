/*
 * Keeps a chain's link poses and sizes on the CPU and turns them into two per-instance vertex
 * buffers for one instanced draw. Render has GatherPoses collect this draw's poses, uploads them,
 * then wires both buffers into the mesh's vertex array. Instance i takes pose i and size i, so
 * both buffers must leave out the same links; sizesCompacted records that the size buffer was last
 * filled with links missing. Without a GL context the two buffer setters still store their data
 * but touch no buffer.
 */
#include "engine/graphics/ChainSprite.h"

#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/ResourceReference.h"

#include <GL/glew.h>
#include <algorithm>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::ChainSprite, Engine::GraphicsManager);

namespace
{
constexpr GLuint SizeAttribute = 3;
constexpr GLuint PoseAttribute = 4;
constexpr size_t PoseFloats = 3;
constexpr size_t SizeFloats = 2;

// Creates the buffer on first use, 0 meaning not made yet, and replaces its whole storage, so the
// data may grow or shrink between calls. The buffer stays bound to GL_ARRAY_BUFFER on return.
void Upload(unsigned& buffer, const std::vector<float>& data, GLenum usage)
{
    if (buffer == 0)
        glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
}
} // namespace

ChainSprite::~ChainSprite()
{
    if (!GLContext::Available())
        return;
    if (instanceBuffer != 0)
        glDeleteBuffers(1, &instanceBuffer);
    if (instanceBuffer2 != 0)
        glDeleteBuffers(1, &instanceBuffer2);
}

void ChainSprite::Initialize()
{
    RenderComp::Initialize();
}

void ChainSprite::SetTexture(const std::string& path)
{
    Texture = ResourceReference::Cached<Engine::Texture>(path);
}

void ChainSprite::CreateInstanceBuffer(const std::vector<float>& data)
{
    brushPoses = data;
    if (!mesh || !GLContext::Available())
        return;
    glBindVertexArray(mesh->vertexArray);
    Upload(instanceBuffer, data, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void ChainSprite::CreateInstanceBuffer2(const std::vector<float>& data)
{
    sizes = data;
    sizesCompacted = false;
    if (!mesh || !GLContext::Available())
        return;
    glBindVertexArray(mesh->vertexArray);
    Upload(instanceBuffer2, data, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

size_t ChainSprite::GatherPoses()
{
    poses.clear();
    if (!links)
    {
        // The shorter list decides: 9 pose floats and 4 size floats give min(3, 2) = 2 instances,
        // and 6 pose floats are copied.
        const size_t count = std::min(brushPoses.size() / PoseFloats, sizes.size() / SizeFloats);
        poses.assign(brushPoses.begin(), brushPoses.begin() + static_cast<long>(count * PoseFloats));
        // An earlier draw from a link source may have left a shortened size buffer, which would
        // pair the brush's poses with the wrong sizes.
        if (sizesCompacted && GLContext::Available())
            Upload(instanceBuffer2, sizes, GL_STATIC_DRAW);
        sizesCompacted = false;
        return count;
    }
    const size_t count = std::min(links->LinkCount(), sizes.size() / SizeFloats);
    bool complete = true;
    for (size_t i = 0; i < count; ++i)
    {
        Vec2 position;
        float angle = 0.0f;
        if (!links->LinkPose(i, position, angle))
        {
            // With three links and no pose for link 1, poses holds links 0 and 2, and the second
            // loop keeps sizes 0, 1, 4 and 5; two instances are drawn.
            complete = false;
            continue;
        }
        poses.insert(poses.end(), {position.x, position.y, angle});
    }
    // The usual case: every link has its pose and the size buffer was not shortened, so the sizes
    // need no upload.
    if (complete && !sizesCompacted)
        return count;
    // Poses and sizes pair up by instance: the sizes of links without a pose drop out as well.
    drawnSizes.clear();
    for (size_t i = 0; i < count; ++i)
    {
        Vec2 position;
        float angle = 0.0f;
        // LinkPose is asked a second time and must answer as in the first loop, or poses and sizes
        // no longer pair up.
        if (complete || links->LinkPose(i, position, angle))
            drawnSizes.insert(drawnSizes.end(), {sizes[i * SizeFloats], sizes[i * SizeFloats + 1]});
    }
    if (GLContext::Available())
        Upload(instanceBuffer2, drawnSizes, GL_STATIC_DRAW);
    // Stays set while links are missing, so the first complete draw after that comes through here
    // once more to put the dropped sizes back.
    sizesCompacted = !complete;
    return poses.size() / PoseFloats;
}

void ChainSprite::Render(const Matrix4& matrix)
{
    drawnInstances = 0;
    const auto program = ProgramShader.lock();
    if (!program || !mesh || !mesh->HasGeometry())
        return;
    glBindVertexArray(mesh->vertexArray);
    const size_t instances = GatherPoses();
    if (instances == 0)
    {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindVertexArray(0);
        return;
    }
    Upload(instanceBuffer, poses, GL_DYNAMIC_DRAW);

    ApplyBlendState();
    program->Use();
    mesh->Bind();
    // Divisors belong to the vertex array: attributes 0 to 2 advance per vertex, while size and
    // pose below advance once per instance.
    for (GLuint attribute = 0; attribute < 3; ++attribute)
        glVertexAttribDivisor(attribute, 0);
    glEnableVertexAttribArray(SizeAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer2);
    // The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER, so each bind must
    // come just before its own pointer call.
    glVertexAttribPointer(SizeAttribute, 2, GL_FLOAT, GL_FALSE, SizeFloats * sizeof(float), nullptr);
    glVertexAttribDivisor(SizeAttribute, 1);
    glEnableVertexAttribArray(PoseAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glVertexAttribPointer(PoseAttribute, 3, GL_FLOAT, GL_FALSE, PoseFloats * sizeof(float), nullptr);
    glVertexAttribDivisor(PoseAttribute, 1);

    program->SetMatrix("MVP", matrix);
    program->SetColor("obj_color", Color);
    if (const auto texture = Texture.lock())
    {
        texture->Bind(0);
        program->SetInt("texture_sample", 0);
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances));
    drawnInstances = instances;
    // Enabled arrays are also vertex array state; left on, a later plain draw of this mesh would
    // still fetch from the instance buffers.
    glDisableVertexAttribArray(SizeAttribute);
    glDisableVertexAttribArray(PoseAttribute);
    mesh->Unbind();
    glUseProgram(0);
}

void ChainSprite::Describe(PropertyVisitor& visitor)
{
    RenderComp::Describe(visitor);
    visitor.Copied(ProgramShader);
    visitor.Copied(Texture);
    visitor.Copied(strokePoints);
}

} // namespace Engine
