/*
 * Turns an editable list of points and triangle indices into GL buffers and draws them.
 * Deserialize fills the two vectors and calls BuildBuffers, which filters the indices, derives
 * texture coordinates from the bounding box and uploads the result. Code that changes the vectors
 * directly must call BuildBuffers itself before the change shows. Drawing runs Bind, Draw, Unbind,
 * and Draw relies on the vertex array that Bind left bound.
 */
#include "engine/resources/ComplexMesh.h"

#include "engine/serialization/PropertyReader.h"
#include "engine/serialization/PropertyWriter.h"

#include "engine/resources/GLContext.h"
#include "engine/resources/Mesh.h"
#include "engine/serialization/ISerializer.h"

#include <GL/glew.h>
#include <algorithm>

namespace Engine
{

ComplexMesh::~ComplexMesh()
{
    Release();
}

void ComplexMesh::Describe(PropertyVisitor& visitor)
{
    if (visitor.Enter("Complex_mesh"))
    {
        visitor.Value("Positions", positions);
        visitor.Value("Indices", indices);
        visitor.Leave();
    }
}

void ComplexMesh::Deserialize(ISerializer& serializer)
{
    PropertyReader::Read(*this, serializer);
    BuildBuffers();
}

void ComplexMesh::Serialize(ISerializer& serializer)
{
    PropertyWriter::Write(*this, serializer);
}

void ComplexMesh::Bounds(Vec2& low, Vec2& high) const
{
    // Starting from a real point keeps the origin out of the box: (2, 3) and (4, 7) give exactly
    // those corners.
    low = positions.empty() ? Vec2{} : positions.front();
    high = low;
    for (const Vec2& p : positions)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
}

std::vector<Vec2> ComplexMesh::TextureCoordinates() const
{
    std::vector<Vec2> uvs;
    uvs.reserve(positions.size());
    if (positions.empty())
        return uvs;
    Vec2 low;
    Vec2 high;
    Bounds(low, high);
    const Vec2 centre = (low + high) * 0.5f;
    // A flat box has no extent to spread the texture over: that axis samples the texture's middle.
    const float width = high.x - low.x;
    const float height = high.y - low.y;
    // With x from 2 to 6 the centre is 4 and the width 4, so x = 2 gives u = 0 and x = 6 gives u =
    // 1. The y term is subtracted because v runs downwards.
    for (const Vec2& p : positions)
        uvs.push_back({width > 0.0f ? (p.x - centre.x) / width + 0.5f : 0.5f,
                       height > 0.0f ? 0.5f - (p.y - centre.y) / height : 0.5f});
    return uvs;
}

void ComplexMesh::BuildBuffers()
{
    Release();
    // Filtering works on a copy, so the edited indices stay whole and are saved as they were. The
    // count is set before the context check and thus holds in a headless run too.
    std::vector<uint32_t> drawn = indices;
    Mesh::DropTrianglesOutside(drawn, static_cast<uint32_t>(positions.size()));
    drawnIndices = static_cast<uint32_t>(drawn.size());
    if (!GLContext::Available())
        return;
    const std::vector<Vec2> uvs = TextureCoordinates();
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &positionBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec2)), positions.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &uvBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, uvBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uvs.size() * sizeof(Vec2)), uvs.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn.size() * sizeof(uint32_t)),
                 drawn.data(), GL_STATIC_DRAW);
    // The vertex array is unbound first because it records the element buffer binding; clearing
    // that binding earlier would strip the indices from it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void ComplexMesh::Release()
{
    GLContext::DeleteBuffer(positionBuffer);
    GLContext::DeleteBuffer(uvBuffer);
    GLContext::DeleteBuffer(indexBuffer);
    GLContext::DeleteVertexArray(vertexArray);
}

void ComplexMesh::Bind() const
{
    glBindVertexArray(vertexArray);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    // The attribute takes whichever buffer is bound to GL_ARRAY_BUFFER at this call, so each
    // buffer is bound just before its pointer is set.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, uvBuffer);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

void ComplexMesh::Draw() const
{
    // Without a context the vertex array stays 0 and nothing is drawn, even if drawnIndices is not
    // 0.
    if (vertexArray != 0 && drawnIndices != 0)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(drawnIndices), GL_UNSIGNED_INT, nullptr);
}

void ComplexMesh::Unbind() const
{
    // The enabled flags belong to the vertex array, so they are cleared while it is still bound.
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

} // namespace Engine
