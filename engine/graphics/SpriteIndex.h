#pragma once
#include "engine/core/Matrix4.h"
#include "engine/core/Transform2D.h"
#include "engine/core/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine
{

class Mesh;
class RenderComp;
class TransformComp;

/// Which of a space's render components a camera pass must visit, found in time that follows what is
/// in view rather than the size of the space. Plain sprites without a parent transform are indexed by
/// their world bounds in a uniform grid, once. A sprite whose transform is still (TransformComp::
/// SetStill) is looked at again only when its transform says it moved; for every other one a scan of
/// its local pose and mesh finds whether it moved. Sprites that moved leave the grid for a short list
/// of moving sprites whose bounds are taken afresh each frame, and go back into the grid once they
/// have stood still for a few frames. Every other component (and a sprite under a parent, which moves with it) is visited in
/// every pass, as are sprites too large for the grid's cells. The answer is never smaller than what
/// is in view: a sprite left out lies wholly outside the view, with a margin.
class SpriteIndex
{
  public:
    /// Indexes the flat draw order of a space (called again whenever the order changes).
    void Build(const std::vector<RenderComp*>& order);
    /// Once a frame, before the passes: moves the sprites that moved out of the grid.
    void Refresh();
    /// The positions in the order, ascending, that a pass under `viewProjection` must visit; false
    /// (and nothing written) when the view cannot be bounded in the world (a perspective matrix).
    bool Visible(const Matrix4& viewProjection, std::vector<uint32_t>& out);
    /// Indexed sprites the last Visible call left out.
    size_t LeftOut() const { return leftOut; }
    /// Sprites in the grid and sprites currently moving (for tests and benchmarks).
    size_t Indexed() const { return entries.size(); }
    size_t Moving() const { return moving.size(); }

  private:
    struct Box
    {
        Vec2 min;
        Vec2 max;
    };
    struct Entry
    {
        const TransformComp* transform = nullptr;
        const RenderComp* component = nullptr;
        const Mesh* mesh = nullptr; // the mesh whose bounds the box was taken from
        Transform2D pose;           // the local pose the box was taken at
        Box box;
        uint32_t position = 0;  // in the draw order
        uint32_t stillFor = 0;  // frames without a change, while moving
        uint32_t stamp = 0;     // the last query that took it
        int32_t movingSlot = -1; // in `moving`, or -1 while in the grid (or the large list)
        bool large = false;
    };
    static Box BoundsOf(const RenderComp& component);
    bool Changed(const Entry& entry) const;
    void CellRange(const Box& box, int& x0, int& y0, int& x1, int& y1) const;
    void Insert(uint32_t entry);
    void Remove(uint32_t entry);
    void Take(uint32_t entry, const Box& view, std::vector<uint32_t>& out);
    void StartMoving(uint32_t entry);

    std::vector<Entry> entries;    // in the order of their transforms' addresses
    std::vector<uint32_t> watched; // entries in the grid whose transforms are not still
    std::vector<uint32_t> always;  // positions visited in every pass
    std::vector<uint32_t> moving;  // entries out of the grid, boxes taken every frame
    std::vector<uint32_t> large;   // entries spanning too many cells
    std::vector<std::vector<uint32_t>> cells;
    Vec2 origin{0.0f, 0.0f};
    float cellSize = 1.0f;
    int columns = 0;
    int rows = 0;
    uint32_t query = 0;
    size_t leftOut = 0;
};

} // namespace Engine
