#include "engine/resources/TextureCover.h"

#include "engine/resources/Mesh.h"

#include <algorithm>

namespace Engine
{

namespace
{
constexpr int GridCells = 16;
/// Rectangles covering more than this share of the image are not worth the extra triangles.
constexpr float MostCovered = 0.85f;
constexpr int OpaqueColumns = 64;
constexpr int OpaqueRows = 32;
constexpr int MostOpaqueRectangles = 16;
/// Opaque rectangles smaller than this share of the image are not kept.
constexpr float SmallestOpaqueShare = 0.005f;
} // namespace

std::vector<std::array<float, 4>> CoverRectangles(const unsigned char* rgba, int width, int height, int leastAlpha)
{
    return SheetCoverRectangles(rgba, width, height, 1, 1, leastAlpha);
}

std::vector<std::array<float, 4>> SheetCoverRectangles(const unsigned char* rgba, int width, int height,
                                                       int sheetRows, int sheetColumns, int leastAlpha)
{
    std::vector<std::array<float, 4>> rectangles;
    // Cells of unequal sizes are left whole.
    if (!rgba || width <= 0 || height <= 0 || sheetRows <= 0 || sheetColumns <= 0 || width % sheetColumns != 0 ||
        height % sheetRows != 0)
        return rectangles;
    const int sheetWidth = width;
    const int sheetHeight = height;
    // The smallest cell of the sheet: the grid below is laid over every cell alike.
    width = sheetWidth / sheetColumns;
    height = sheetHeight / sheetRows;
    const int columns = std::min(GridCells, width);
    const int rows = std::min(GridCells, height);
    const auto cellX = [&](int c) { return c * width / columns; };
    const auto cellY = [&](int r) { return r * height / rows; };
    // A grid cell is kept when it, or a texel just around it, is not fully transparent in any cell
    // of the sheet.
    std::vector<bool> kept(static_cast<size_t>(columns * rows), false);
    for (int sr = 0; sr < sheetRows; ++sr)
        for (int sc = 0; sc < sheetColumns; ++sc)
        {
            const int left = sc * sheetWidth / sheetColumns;
            const int top = sr * sheetHeight / sheetRows;
            const int right = (sc + 1) * sheetWidth / sheetColumns;
            const int bottom = (sr + 1) * sheetHeight / sheetRows;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                {
                    if (kept[static_cast<size_t>(r * columns + c)])
                        continue;
                    const int x0 = std::max(left, left + cellX(c) - 1);
                    const int x1 = std::min(right, left + cellX(c + 1) + 1);
                    const int y0 = std::max(top, top + cellY(r) - 1);
                    const int y1 = std::min(bottom, top + cellY(r + 1) + 1);
                    bool any = false;
                    for (int y = y0; y < y1 && !any; ++y)
                        for (int x = x0; x < x1 && !any; ++x)
                            any = rgba[(static_cast<size_t>(y) * static_cast<size_t>(sheetWidth) +
                                        static_cast<size_t>(x)) *
                                           4 +
                                       3] > leastAlpha;
                    kept[static_cast<size_t>(r * columns + c)] = any;
                }
        }
    float covered = 0.0f;
    // Runs of kept cells down each column; a run that the column before has too is widened instead
    // (fewer, wider pieces: every piece's edges cost the rasteriser a row of blocks).
    std::vector<size_t> open; // rectangles ending at the column before, by index
    std::vector<size_t> next;
    for (int c = 0; c < columns; ++c)
    {
        next.clear();
        for (int r = 0; r < rows;)
        {
            if (!kept[static_cast<size_t>(r * columns + c)])
            {
                ++r;
                continue;
            }
            const int first = r;
            while (r < rows && kept[static_cast<size_t>(r * columns + c)])
                ++r;
            const float u0 = static_cast<float>(cellX(c)) / static_cast<float>(width);
            const float u1 = static_cast<float>(cellX(c + 1)) / static_cast<float>(width);
            const float v0 = static_cast<float>(cellY(first)) / static_cast<float>(height);
            const float v1 = static_cast<float>(cellY(r)) / static_cast<float>(height);
            covered += (u1 - u0) * (v1 - v0);
            const auto same = std::find_if(open.begin(), open.end(), [&](size_t i)
                                           { return rectangles[i][1] == v0 && rectangles[i][3] == v1; });
            if (same != open.end())
            {
                rectangles[*same][2] = u1;
                next.push_back(*same);
            }
            else
            {
                next.push_back(rectangles.size());
                rectangles.push_back({u0, v0, u1, v1});
            }
        }
        open.swap(next);
    }
    if (covered > MostCovered)
        rectangles.clear();
    return rectangles;
}

std::vector<std::array<float, 4>> OpaqueRectangles(const unsigned char* rgba, int width, int height)
{
    std::vector<std::array<float, 4>> rectangles;
    if (!rgba || width <= 0 || height <= 0)
        return rectangles;
    const int columns = std::min(OpaqueColumns, width);
    const int rows = std::min(OpaqueRows, height);
    const auto cellX = [&](int c) { return c * width / columns; };
    const auto cellY = [&](int r) { return r * height / rows; };
    const auto cell = [columns](int r, int c) { return static_cast<size_t>(r * columns + c); };
    std::vector<unsigned char> opaque(static_cast<size_t>(columns * rows), 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            bool all = true;
            for (int y = cellY(r); y < cellY(r + 1) && all; ++y)
                for (int x = cellX(c); x < cellX(c + 1) && all; ++x)
                    all = rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                               3] == 255;
            opaque[cell(r, c)] = all;
        }
    // The largest rectangles of opaque cells, one after another: a few large ones hide nearly as much
    // as many small ones, and every rectangle more is more pieces to draw of what lies under it.
    std::vector<int> run(static_cast<size_t>(columns), 0);
    std::vector<int> stack;
    for (int found = 0; found < MostOpaqueRectangles; ++found)
    {
        int bestArea = 0;
        int bestC0 = 0;
        int bestC1 = 0;
        int bestR0 = 0;
        int bestR1 = 0;
        std::fill(run.begin(), run.end(), 0);
        for (int r = 0; r < rows; ++r)
        {
            for (int c = 0; c < columns; ++c)
                run[static_cast<size_t>(c)] = opaque[cell(r, c)] ? run[static_cast<size_t>(c)] + 1 : 0;
            // The largest rectangle under the runs of opaque cells ending on row r.
            stack.clear();
            for (int c = 0; c <= columns; ++c)
            {
                const int here = c < columns ? run[static_cast<size_t>(c)] : 0;
                while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= here)
                {
                    const int tall = run[static_cast<size_t>(stack.back())];
                    stack.pop_back();
                    const int left = stack.empty() ? 0 : stack.back() + 1;
                    const int area = (cellX(c) - cellX(left)) * (cellY(r + 1) - cellY(r + 1 - tall));
                    if (tall > 0 && area > bestArea)
                    {
                        bestArea = area;
                        bestC0 = left;
                        bestC1 = c;
                        bestR0 = r + 1 - tall;
                        bestR1 = r + 1;
                    }
                }
                stack.push_back(c);
            }
        }
        if (bestArea == 0 ||
            static_cast<float>(bestArea) < SmallestOpaqueShare * static_cast<float>(width) * static_cast<float>(height))
            break;
        rectangles.push_back({static_cast<float>(cellX(bestC0)) / static_cast<float>(width),
                              static_cast<float>(cellY(bestR0)) / static_cast<float>(height),
                              static_cast<float>(cellX(bestC1)) / static_cast<float>(width),
                              static_cast<float>(cellY(bestR1)) / static_cast<float>(height)});
        for (int r = bestR0; r < bestR1; ++r)
            for (int c = bestC0; c < bestC1; ++c)
                opaque[cell(r, c)] = 0;
    }
    return rectangles;
}

bool AllOpaque(const unsigned char* rgba, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0)
        return false;
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < texels; ++i)
        if (rgba[i * 4 + 3] != 255)
            return false;
    return true;
}

std::unique_ptr<Mesh> CoverMesh(const std::vector<std::array<float, 4>>& rectangles)
{
    if (rectangles.empty())
        return nullptr;
    std::vector<float> floats;
    std::vector<uint32_t> indices;
    floats.reserve(rectangles.size() * 4 * Mesh::FullLayoutFloats);
    indices.reserve(rectangles.size() * 6);
    for (const auto& [u0, v0, u1, v1] : rectangles)
    {
        const auto first = static_cast<uint32_t>(floats.size() / Mesh::FullLayoutFloats);
        // The quad's texture coordinate u runs with x from -0.5; v runs down from y = 0.5.
        for (const auto& [u, v] : {std::array<float, 2>{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}})
            floats.insert(floats.end(), {u - 0.5f, 0.5f - v, u, v, 1.0f, 1.0f, 1.0f, 1.0f});
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->CreateFromFileData(floats, std::move(indices));
    return mesh;
}

} // namespace Engine
