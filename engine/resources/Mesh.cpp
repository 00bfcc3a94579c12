/*
 * Holds triangle geometry in GL buffers, in one of two vertex layouts: bare 2D positions, or a
 * full layout with two further attributes. Both Create methods follow one path: release the old
 * buffers, set the layout and float count, drop indices that point outside, measure the bounds,
 * upload. UpdateFromData refills existing buffers of a positions-only mesh instead. Counts and
 * bounds are kept without a context as well, so a headless run sees the same figures. The layout
 * flag steers VertexCount, Bind and Unbind alike, so it must match the uploaded data.
 */
#include "engine/resources/Mesh.h"

#include "engine/resources/GLContext.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>

namespace Engine
{

Mesh::~Mesh()
{
    Release();
}

uint32_t Mesh::VertexCount() const
{
    // Whole-number division leaves out an incomplete last vertex: 7 floats of bare positions make
    // 3 vertices.
    return positionsOnly ? floatCount / 2 : floatCount / FullLayoutFloats;
}

// Returns the number of indices removed, not of triangles. With 4 vertices, {0,1,2, 2,3,4, 1,3}
// loses its second triangle, because 4 is out of range, keeps the tail 1,3 and returns 3.
size_t Mesh::DropTrianglesOutside(std::vector<uint32_t>& indices, uint32_t vertexCount)
{
    const size_t before = indices.size();
    std::vector<uint32_t> kept;
    kept.reserve(before);
    size_t i = 0;
    for (; i + 3 <= before; i += 3)
        if (indices[i] < vertexCount && indices[i + 1] < vertexCount && indices[i + 2] < vertexCount)
            kept.insert(kept.end(), indices.begin() + static_cast<long>(i),
                        indices.begin() + static_cast<long>(i + 3));
    // A trailing incomplete triangle is never drawn; it is kept only when it could not misread memory.
    for (; i < before; ++i)
        if (indices[i] < vertexCount)
            kept.push_back(indices[i]);
        else
            break;
    indices.swap(kept);
    return before - indices.size();
}

void Mesh::CreateFromFileData(const std::vector<float>& floats, std::vector<uint32_t> indices)
{
    Release();
    positionsOnly = false;
    floatCount = static_cast<uint32_t>(floats.size());
    // VertexCount reads positionsOnly and floatCount, so both must be set before this call.
    DropTrianglesOutside(indices, VertexCount());
    MeasureBounds(floats, FullLayoutFloats);
    Upload(floats, indices);
}

void Mesh::CreateFromData(const std::vector<float>& points, const std::vector<uint32_t>& indices)
{
    Release();
    positionsOnly = true;
    floatCount = static_cast<uint32_t>(points.size());
    std::vector<uint32_t> checked = indices;
    DropTrianglesOutside(checked, VertexCount());
    MeasureBounds(points, 2);
    Upload(points, checked);
}

bool Mesh::UpdateFromData(const std::vector<float>& points, const std::vector<uint32_t>& indices)
{
    // Only whole points and whole triangles are taken here, and one index out of range refuses the
    // entire update, where the Create methods would drop the triangle and go on.
    if (!positionsOnly || points.size() % 2 != 0 || indices.size() % 3 != 0)
        return false;
    ++generation;
    const size_t vertices = points.size() / 2;
    for (const uint32_t index : indices)
        if (index >= vertices)
            return false;
    if (GLContext::Available())
    {
        // An update does not create buffers: a mesh made before the context was available must be
        // created again.
        if (vertexArray == 0 || vertexBuffer == 0 || indexBuffer == 0)
            return false;
        // Bound first, so that the element buffer binding below is recorded in this mesh's vertex
        // array and not in another's.
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)), points.data(),
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_DYNAMIC_DRAW);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Reached only after the checks have passed, so a refused update keeps the old counts and
    // bounds.
    floatCount = static_cast<uint32_t>(points.size());
    indexCount = static_cast<uint32_t>(indices.size());
    // Culling reads the bounds: a refilled mesh must not keep the rectangle of its old shape.
    MeasureBounds(points, 2);
    return true;
}

void Mesh::MeasureBounds(const std::vector<float>& floats, uint32_t stride)
{
    // A minimum above the maximum marks a mesh without bounds, which is also the result for empty
    // data.
    boundsMin = {1.0f, 1.0f};
    boundsMax = {-1.0f, -1.0f};
    bool first = true;
    // Only the first two floats of each vertex are read, and a partial last vertex is skipped:
    // {0,0, 2,1, 5} gives (0, 0) to (2, 1).
    for (size_t i = 0; i + 1 < floats.size() && i + stride <= floats.size(); i += stride)
    {
        const Vec2 p{floats[i], floats[i + 1]};
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            // No rectangle holds a vertex at infinity: the mesh has no usable bounds.
            boundsMin = {1.0f, 1.0f};
            boundsMax = {-1.0f, -1.0f};
            return;
        }
        if (first)
        {
            // The first vertex replaces the marker values; merged with them, a mesh spanning x = 5
            // to 7 would get a minimum of 1.
            boundsMin = boundsMax = p;
            first = false;
            continue;
        }
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y)};
    }
}

// Expects Release to have run: the new names overwrite the old ones, and buffers still held would
// be lost.
void Mesh::Upload(const std::vector<float>& floats, const std::vector<uint32_t>& indices)
{
    ++generation;
    indexCount = static_cast<uint32_t>(indices.size());
    if (!GLContext::Available())
        return;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // The vertex array goes first, so that it keeps its element buffer when that binding is
    // cleared.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Mesh::Release()
{
    // Upload steps this as well, so one Create call moves it by two: compare it for change, not as
    // a count of builds.
    ++generation;
    GLContext::DeleteBuffer(vertexBuffer);
    GLContext::DeleteBuffer(indexBuffer);
    GLContext::DeleteVertexArray(vertexArray);
}

void Mesh::Bind() const
{
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableVertexAttribArray(0);
    if (positionsOnly)
    {
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        return;
    }
    constexpr GLsizei stride = FullLayoutFloats * sizeof(float);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    // With 4-byte floats, attribute 1 starts 8 bytes into a vertex and attribute 2 starts at 16.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
}

void Mesh::Unbind() const
{
    // Must undo just what Bind enabled for this layout, and do so before the vertex array holding
    // those flags is unbound.
    glDisableVertexAttribArray(0);
    if (!positionsOnly)
    {
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

} // namespace Engine
