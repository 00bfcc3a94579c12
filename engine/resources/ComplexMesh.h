#pragma once
#include "engine/core/IBase.h"
#include "engine/core/ISerializable.h"
#include "engine/core/Vec2.h"
#include "engine/serialization/PropertyVisitor.h"

#include <cstdint>
#include <vector>

namespace Engine
{

/// An editable polygon kept in a component's scene data: positions and triangle indices, with
/// texture coordinates derived from the bounding box (left edge u = 0, top edge v = 0). It owns its GL
/// buffers and rebuilds them after every read. Not a resource.
class ComplexMesh : public IBase, public ISerializable
{
    ENGINE_ROOT_TYPE(Engine::ComplexMesh)
  public:
    ComplexMesh() = default;
    ~ComplexMesh() override;

    /// "Complex_mesh": "Positions" and "Indices"; reading rebuilds the buffers.
    void Describe(PropertyVisitor& visitor);
    void Deserialize(ISerializer& serializer) override;
    void Serialize(ISerializer& serializer) override;

    /// Recreates the buffers from `positions` and `indices` (triangles naming a missing point are left out).
    void BuildBuffers();
    void Bind() const;
    void Unbind() const;
    /// Draws the triangles with whatever program and targets are bound (Bind first).
    void Draw() const;
    /// Texture coordinates of every position, finite even for a box without width or height.
    std::vector<Vec2> TextureCoordinates() const;
    /// The bounding box of the positions (both corners at the origin when there are none): the rectangle
    /// the texture coordinates span, u from low.x to high.x and v from high.y down to low.y.
    void Bounds(Vec2& low, Vec2& high) const;
    uint32_t DrawnIndexCount() const { return drawnIndices; }

    unsigned vertexArray = 0;
    unsigned positionBuffer = 0;
    unsigned uvBuffer = 0;
    unsigned indexBuffer = 0;
    std::vector<Vec2> positions;
    std::vector<uint32_t> indices;

  private:
    void Release();
    uint32_t drawnIndices = 0;
};

} // namespace Engine
