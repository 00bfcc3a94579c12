#include "engine/graphics/SpriteIndex.h"

#include "engine/graphics/RenderComp.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/Mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Engine
{

namespace
{
/// Frames a moving sprite must stand still before it goes back into the grid: a drawn pose may still
/// settle for a frame or two after the local pose stops changing.
constexpr uint32_t StillFrames = 3;
/// A sprite over more cells than this is tested on its own in every query.
constexpr int MostCells = 64;
/// The grid never has more cells than this, nor more than this many along a side.
constexpr size_t MostGridCells = 1u << 18;
constexpr int MostSide = 1024;
/// How far beyond the clip square the view is taken to reach (more than the batch's own slack).
constexpr float ViewSlack = 1e-3f;

bool SamePose(const Transform2D& a, const Transform2D& b)
{
    return a.translateX == b.translateX && a.translateY == b.translateY && a.scaleX == b.scaleX &&
           a.scaleY == b.scaleY && a.rotation == b.rotation;
}

bool Finite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool Indexable(const RenderComp& component)
{
    return component.GetType() == &Sprite::typeRecord && component.transform &&
           !component.transform->parent && component.mesh && component.mesh->HasBounds() &&
           !component.DrawsInWorldSpace();
}
} // namespace

SpriteIndex::Box SpriteIndex::BoundsOf(const RenderComp& component)
{
    // Through the one accessor every draw reads a component's pose by.
    const Matrix4 m = component.ModelViewProjection(Matrix4{});
    const Vec2 lo = component.mesh->boundsMin;
    const Vec2 hi = component.mesh->boundsMax;
    const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    Box box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vec2& p : corners)
    {
        const float x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 3);
        const float y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 3);
        // A NaN corner makes the whole box NaN: such a sprite is never left out.
        if (!(x == x) || !(y == y))
            return {{NAN, NAN}, {NAN, NAN}};
        box.min = {std::min(box.min.x, x), std::min(box.min.y, y)};
        box.max = {std::max(box.max.x, x), std::max(box.max.y, y)};
    }
    return box;
}

void SpriteIndex::Build(const std::vector<RenderComp*>& order)
{
    entries.clear();
    watched.clear();
    always.clear();
    moving.clear();
    large.clear();
    for (auto& cell : cells)
        cell.clear();
    Box all{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (size_t i = 0; i < order.size(); ++i)
    {
        const RenderComp& component = *order[i];
        if (!Indexable(component))
        {
            always.push_back(static_cast<uint32_t>(i));
            continue;
        }
        Entry entry;
        entry.transform = component.transform;
        entry.component = &component;
        entry.mesh = component.mesh.get();
        entry.pose = component.transform->local;
        entry.box = BoundsOf(component);
        entry.position = static_cast<uint32_t>(i);
        if (!Finite(entry.box.min) || !Finite(entry.box.max))
        {
            always.push_back(static_cast<uint32_t>(i));
            continue;
        }
        all.min = {std::min(all.min.x, entry.box.min.x), std::min(all.min.y, entry.box.min.y)};
        all.max = {std::max(all.max.x, entry.box.max.x), std::max(all.max.y, entry.box.max.y)};
        entries.push_back(entry);
    }
    if (entries.empty())
    {
        columns = rows = 0;
        return;
    }
    // In the order their transforms lie in memory, for the scan of every frame.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return std::less<>()(a.transform, b.transform); });
    // About two sprites a cell over the space the sprites take up.
    const float width = std::max(all.max.x - all.min.x, 1e-3f);
    const float height = std::max(all.max.y - all.min.y, 1e-3f);
    const size_t wanted = std::clamp<size_t>(entries.size() / 2, 1, MostGridCells);
    cellSize = std::sqrt(width * height / static_cast<float>(wanted));
    cellSize = std::max({cellSize, width / MostSide, height / MostSide, 1e-6f});
    origin = all.min;
    if (std::isfinite(cellSize))
    {
        columns = std::clamp(static_cast<int>(width / cellSize) + 1, 1, MostSide);
        rows = std::clamp(static_cast<int>(height / cellSize) + 1, 1, MostSide);
    }
    else
    {
        // Sprites so far apart that no grid spans them: one cell holds them all.
        cellSize = 1.0f;
        columns = rows = 1;
    }
    cells.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (uint32_t e = 0; e < entries.size(); ++e)
    {
        Insert(e);
        if (!entries[e].transform->IsStill())
            watched.push_back(e);
    }
}

bool SpriteIndex::Changed(const Entry& entry) const
{
    const TransformComp* transform = entry.component->transform;
    return transform != entry.transform || transform->parent || entry.component->mesh.get() != entry.mesh ||
           !SamePose(transform->local, entry.pose);
}

void SpriteIndex::CellRange(const Box& box, int& x0, int& y0, int& x1, int& y1) const
{
    // Clamped to the grid on both sides: whatever lies beyond an edge shares that edge's cells with
    // any view beyond it, so overlaps are never lost.
    const auto cell = [this](float v, float start, int count)
    {
        // Clamped before it becomes an integer: a far or huge box must not overflow the conversion.
        const float at = std::floor((v - start) / cellSize);
        return at >= static_cast<float>(count - 1) ? count - 1 : at > 0.0f ? static_cast<int>(at) : 0;
    };
    x0 = cell(box.min.x, origin.x, columns);
    x1 = cell(box.max.x, origin.x, columns);
    y0 = cell(box.min.y, origin.y, rows);
    y1 = cell(box.max.y, origin.y, rows);
}

void SpriteIndex::Insert(uint32_t e)
{
    Entry& entry = entries[e];
    entry.movingSlot = -1;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CellRange(entry.box, x0, y0, x1, y1);
    entry.large = (x1 - x0 + 1) * (y1 - y0 + 1) > MostCells;
    if (entry.large)
    {
        large.push_back(e);
        return;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            cells[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x)].push_back(e);
}

void SpriteIndex::Remove(uint32_t e)
{
    Entry& entry = entries[e];
    const auto drop = [e](std::vector<uint32_t>& list)
    {
        const auto it = std::find(list.begin(), list.end(), e);
        if (it != list.end())
        {
            *it = list.back();
            list.pop_back();
        }
    };
    if (entry.large)
    {
        drop(large);
        return;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CellRange(entry.box, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            drop(cells[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x)]);
}

void SpriteIndex::Refresh()
{
    // The moving ones first: their boxes are taken afresh, and the still ones go back into the grid.
    for (size_t slot = 0; slot < moving.size();)
    {
        const uint32_t e = moving[slot];
        Entry& entry = entries[e];
        entry.stillFor = Changed(entry) ? 0 : entry.stillFor + 1;
        entry.transform = entry.component->transform;
        entry.mesh = entry.component->mesh.get();
        if (entry.transform)
            entry.pose = entry.transform->local;
        const bool drawable = entry.transform && entry.mesh && entry.mesh->HasBounds();
        entry.box = drawable ? BoundsOf(*entry.component) : Box{{NAN, NAN}, {NAN, NAN}};
        if (entry.stillFor >= StillFrames && Finite(entry.box.min) && Finite(entry.box.max))
        {
            moving[slot] = moving.back();
            moving.pop_back();
            if (slot < moving.size())
                entries[moving[slot]].movingSlot = static_cast<int32_t>(slot);
            Insert(e);
            if (!entry.transform->IsStill())
                watched.push_back(e);
            continue;
        }
        ++slot;
    }
    // The still ones said to have moved leave the grid (entries are in the order of their transforms).
    for (const TransformComp* transform : TransformComp::StillMoves())
    {
        const auto found = std::lower_bound(entries.begin(), entries.end(), transform,
                                            [](const Entry& entry, const TransformComp* t)
                                            { return std::less<>()(entry.transform, t); });
        for (auto it = found; it != entries.end() && it->transform == transform; ++it)
            StartMoving(static_cast<uint32_t>(it - entries.begin()));
    }
    // Then every other sprite in the grid, looking a few ahead.
    constexpr size_t Ahead = 8;
    for (size_t w = 0; w < watched.size();)
    {
        if (w + Ahead < watched.size())
        {
            const Entry& ahead = entries[watched[w + Ahead]];
            __builtin_prefetch(&ahead.transform->local);
            __builtin_prefetch(&ahead.component->mesh);
        }
        const uint32_t e = watched[w];
        // A moving one is watched again, if at all, once it is back in the grid.
        if (entries[e].movingSlot >= 0 || Changed(entries[e]))
        {
            StartMoving(e);
            // It leaves the watched list for the moving one.
            watched[w] = watched.back();
            watched.pop_back();
            continue;
        }
        ++w;
    }
}

void SpriteIndex::StartMoving(uint32_t e)
{
    Entry& entry = entries[e];
    if (entry.movingSlot >= 0)
        return;
    Remove(e);
    entry.stillFor = 0;
    entry.movingSlot = static_cast<int32_t>(moving.size());
    moving.push_back(e);
    // Its box is taken afresh in the next pass over the moving ones; until then it is never left out.
    entry.box = {{NAN, NAN}, {NAN, NAN}};
}

void SpriteIndex::Take(uint32_t e, const Box& view, std::vector<uint32_t>& out)
{
    Entry& entry = entries[e];
    if (entry.stamp == query)
        return;
    entry.stamp = query;
    // Written so that a NaN box counts as overlapping.
    if (entry.box.max.x < view.min.x || entry.box.min.x > view.max.x || entry.box.max.y < view.min.y ||
        entry.box.min.y > view.max.y)
        return;
    out.push_back(entry.position);
}

bool SpriteIndex::Visible(const Matrix4& m, std::vector<uint32_t>& out)
{
    // Only a view whose clip x and y are an affine map of world x and y can be bounded.
    const float w = m(3, 3);
    if (m(3, 0) != 0.0f || m(3, 1) != 0.0f || !(w > 0.0f))
        return false;
    const float a = m(0, 0), b = m(0, 1), c = m(0, 3);
    const float d = m(1, 0), e = m(1, 1), f = m(1, 3);
    const float det = a * e - b * d;
    if (!std::isfinite(det) || std::fabs(det) < 1e-20f)
        return false;
    const float reach = w * (1.0f + ViewSlack);
    Box view{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vec2 clip : {Vec2{-reach, -reach}, Vec2{reach, -reach}, Vec2{-reach, reach}, Vec2{reach, reach}})
    {
        const float px = clip.x - c;
        const float py = clip.y - f;
        const Vec2 world{(e * px - b * py) / det, (a * py - d * px) / det};
        view.min = {std::min(view.min.x, world.x), std::min(view.min.y, world.y)};
        view.max = {std::max(view.max.x, world.x), std::max(view.max.y, world.y)};
    }
    if (!Finite(view.min) || !Finite(view.max))
        return false;
    // A hair wider for the rounding of the inverse.
    const float pad = 1e-4f * std::max(view.max.x - view.min.x, view.max.y - view.min.y);
    view.min = {view.min.x - pad, view.min.y - pad};
    view.max = {view.max.x + pad, view.max.y + pad};

    ++query;
    out.assign(always.begin(), always.end());
    const size_t before = out.size();
    if (columns > 0)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        CellRange(view, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (const uint32_t entry :
                     cells[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x)])
                    Take(entry, view, out);
    }
    for (const uint32_t entry : large)
        Take(entry, view, out);
    for (const uint32_t entry : moving)
        Take(entry, view, out);
    leftOut = entries.size() - (out.size() - before);
    std::sort(out.begin(), out.end());
    return true;
}

} // namespace Engine
