/*
 * Draws many textured copies of one mesh with a single instanced call, straight through OpenGL.
 * Construction uploads scales, places and colours into three buffers, SetPlaces can overwrite the
 * places between frames, and Frame clears the window, draws, swaps and waits. The buffer order has
 * to match the rows of the attribute table, since both are walked with the same index.
 * Construction, drawing and destruction all need a current GL context.
 */
#include "bench/support/InstancedQuads.h"

#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/RenderState.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"

#include <algorithm>

namespace Bench
{

namespace
{
/// The particle program's per-instance attributes: scale, place, colour (location, floats).
constexpr GLuint Attributes[3][2] = {{3, 2}, {4, 3}, {5, 4}};
} // namespace

InstancedQuads::InstancedQuads(const std::vector<float>& scales, const std::vector<float>& places,
                               const std::vector<float>& colors, std::shared_ptr<Engine::Texture> quadTexture)
    : texture(std::move(quadTexture)),
      program(Engine::ResourceReference::CachedOrLoaded<Engine::ProgramShader>("./data/Shaders/Particles.program")),
      mesh(Engine::ResourceReference::Default<Engine::Mesh>()), instances(static_cast<GLsizei>(scales.size() / 2))
{
    glGenBuffers(3, buffers);
    const std::vector<float>* data[3] = {&scales, &places, &colors};
    for (int a = 0; a < 3; ++a)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[a]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data[a]->size() * sizeof(float)), data[a]->data(),
                     GL_STATIC_DRAW);
    }
}

InstancedQuads::~InstancedQuads()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDeleteBuffers(3, buffers);
    Engine::RenderState::Invalidate();
}

void InstancedQuads::SetPlaces(const std::vector<float>& places) const
{
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    // The upload is capped at three floats per instance, so a longer vector is cut off: with 1,000
    // instances at most 3,000 floats are written. A shorter one leaves the remaining places as
    // they were.
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(std::min(places.size(), static_cast<size_t>(instances) * 3) * sizeof(float)),
                    places.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// `count` may be below the number of instances, which draws the first ones; it must not exceed
// what the buffers hold.
void InstancedQuads::Frame(const Engine::Matrix4& viewProjection, GLsizei count) const
{
    Engine::GraphicsManager* graphics = Engine::GraphicsManager::Instance();
    const int width = graphics->windowWidth;
    const int height = graphics->windowHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear obeys the depth mask and the scissor box, so both are set before it.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program->Use();
    mesh->Bind();
    for (int a = 0; a < 3; ++a)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[a]);
        glEnableVertexAttribArray(Attributes[a][0]);
        // The null pointer means offset 0 in the buffer bound just above, so the bind must come
        // first.
        glVertexAttribPointer(Attributes[a][0], static_cast<GLint>(Attributes[a][1]), GL_FLOAT, GL_FALSE, 0,
                              nullptr);
        glVertexAttribDivisor(Attributes[a][0], 1);
    }
    program->SetMatrix("VP", viewProjection);
    texture->Bind(0);
    program->SetInt("texture_sample", 0);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr,
                            count);
    for (int a = 2; a >= 0; --a)
    {
        glVertexAttribDivisor(Attributes[a][0], 0);
        glDisableVertexAttribArray(Attributes[a][0]);
    }
    mesh->Unbind();
    glUseProgram(0);
    Engine::Platform::Get().SwapBuffers();
    // Blocks until the GPU is done, so time measured around a frame includes the drawing.
    glFinish();
}

} // namespace Bench
