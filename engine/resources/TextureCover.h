#pragma once
#include <array>
#include <memory>
#include <vector>

namespace Engine
{

class Mesh;

/// Rectangles of texture coordinates (u0, v0, u1, v1; v from the image's first row) that together
/// hold every texel of an RGBA image whose alpha is not 0, a texel of slack around each: the image is
/// cut into a grid and the runs of cells down each column that hold such a texel are kept. Empty when
/// they would cover nearly the whole image anyway (drawing the full quad is then as cheap).
/// With `leastAlpha`, only texels of more alpha than that count.
std::vector<std::array<float, 4>> CoverRectangles(const unsigned char* rgba, int width, int height,
                                                  int leastAlpha = 0);

/// A few rectangles of texture coordinates (as above) whose every texel has alpha 255, the largest
/// first: the image is cut into a grid and the largest rectangles of fully opaque cells are taken one
/// after another (none smaller than a fiftieth of the image). What a sprite of the image hides under it.
std::vector<std::array<float, 4>> OpaqueRectangles(const unsigned char* rgba, int width, int height);

/// The same for a sheet of `sheetRows` x `sheetColumns` cells, in a cell's own texture coordinates:
/// the pieces of a cell that hold a texel not fully transparent in any cell of the sheet.
std::vector<std::array<float, 4>> SheetCoverRectangles(const unsigned char* rgba, int width, int height,
                                                       int sheetRows, int sheetColumns, int leastAlpha = 0);

/// True when every texel of the RGBA image has alpha 255.
bool AllOpaque(const unsigned char* rgba, int width, int height);

/// A full-layout mesh of the unit quad's pieces over those rectangles (positions -0.5 to 0.5, the
/// quad's own texture coordinates and white), so a sprite drawn with it shades only them.
std::unique_ptr<Mesh> CoverMesh(const std::vector<std::array<float, 4>>& rectangles);

} // namespace Engine
