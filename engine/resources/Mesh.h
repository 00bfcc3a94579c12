#pragma once
#include "engine/core/Vec2.h"
#include "engine/resources/IResource.h"

#include <cstdint>
#include <vector>

namespace Engine
{

/// Indexed triangle geometry in GL buffers. File meshes use the full layout (8 floats per vertex:
/// position at location 0, texture coordinate at 1, colour at 2); meshes built from point lists are
/// positions only (2 floats per vertex at location 0). Every index refers to an existing vertex.
class Mesh : public IResource
{
    ENGINE_TYPE(Engine::Mesh, IResource)
  public:
    static constexpr uint32_t FullLayoutFloats = 8;

    ~Mesh() override;

    /// Uploads a full-layout vertex array and its indices (triangles whose indices miss a vertex are
    /// dropped).
    void CreateFromFileData(const std::vector<float>& floats, std::vector<uint32_t> indices);
    /// Uploads x, y pairs and triangle indices and marks the mesh positions-only.
    void CreateFromData(const std::vector<float>& points, const std::vector<uint32_t>& indices);
    /// Replaces the data of a positions-only mesh inside the buffers it already has (no new GL objects,
    /// nothing copied), for geometry rebuilt every frame. False, changing nothing, when the mesh has no
    /// such buffers yet or an index misses a vertex: CreateFromData is then the way.
    bool UpdateFromData(const std::vector<float>& points, const std::vector<uint32_t>& indices);
    /// Deletes the buffers and the vertex-array object (the mesh then draws nothing).
    void Release();

    void Bind() const;
    void Unbind() const;
    bool HasGeometry() const { return vertexArray != 0; }
    /// False for a file mesh whose file could not be opened: references to it take the default mesh.
    bool IsUsable() const { return fileOpened; }
    uint32_t VertexCount() const;

    /// Keeps the complete triangles whose three indices are below `vertexCount`; returns how many
    /// indices were dropped.
    static size_t DropTrianglesOutside(std::vector<uint32_t>& indices, uint32_t vertexCount);

    /// The smallest rectangle holding every vertex position (empty, min above max, without vertices).
    bool HasBounds() const { return boundsMin.x <= boundsMax.x && boundsMin.y <= boundsMax.y; }

    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    uint32_t floatCount = 0;
    unsigned indexBuffer = 0;
    uint32_t indexCount = 0;
    bool positionsOnly = false;
    bool fileOpened = true;
    /// Counts every change of what the mesh holds (uploads, updates, releases).
    uint64_t generation = 0;
    Vec2 boundsMin{1.0f, 1.0f};
    Vec2 boundsMax{-1.0f, -1.0f};

  private:
    void Upload(const std::vector<float>& floats, const std::vector<uint32_t>& indices);
    void MeasureBounds(const std::vector<float>& floats, uint32_t stride);
};

} // namespace Engine
