/*
 * Draws the collected debug segments in one GL_LINES call, interleaving the separate point and
 * colour lists into a vertex buffer that is refilled at each draw. The program and GL objects are
 * made on the first draw that has something to show, and the destructor deletes the GL objects
 * only while a context exists.
 */
#include "engine/graphics/DebugLineRenderer.h"

#include "engine/graphics/DebugLines.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/ResourceReference.h"

#include <GL/glew.h>

namespace Engine
{

namespace
{
constexpr size_t FloatsPerPoint = 6; // x, y, r, g, b, a
}

DebugLineRenderer::~DebugLineRenderer()
{
    if (!GLContext::Available())
        return;
    if (vertexBuffer != 0)
        glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
}

size_t DebugLineRenderer::Draw(const Matrix4& viewProjection)
{
    const std::vector<Vec2>& points = DebugLines::Points();
    const std::vector<Color>& colors = DebugLines::Colors();
    // Rounds down to whole segments: 5 points with 6 colours give a count of 4, which is 2 lines.
    const size_t count = std::min(points.size(), colors.size()) / 2 * 2;
    if (count == 0 || !GLContext::Available())
        return 0;
    // A failed load leaves this null, so the next Draw tries again.
    if (!program)
        program = ResourceReference::CachedOrLoaded<ProgramShader>(ProgramPath);
    if (!program)
        return 0;
    // Both objects are created together, so testing one is enough.
    if (vertexArray == 0)
    {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
    }
    vertices.clear();
    for (size_t i = 0; i < count; ++i)
        vertices.insert(vertices.end(),
                        {points[i].x, points[i].y, colors[i].r, colors[i].g, colors[i].b, colors[i].a});
    // Set here because the sprites drawn earlier may have left blend factors of their own.
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program->Use();
    program->SetMatrix("MVP", viewProjection);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    constexpr GLsizei stride = FloatsPerPoint * sizeof(float);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    // A vertex is 6 floats, 24 bytes; the colour starts after x and y, at byte 8.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    // Always on top of the scene: the overlay is for seeing shapes, not for depth.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    // GraphicsManager enables depth testing once at start-up, so it must be on again for the next
    // frame.
    glEnable(GL_DEPTH_TEST);
    glDisableVertexAttribArray(2);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    return count / 2;
}

} // namespace Engine
